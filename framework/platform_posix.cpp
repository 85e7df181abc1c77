#include <dlfcn.h>
#include <pthread.h>

#include <cstdio>
#include <new>

#include "platform.h"
#include "threads.h"

namespace ff {

void showMessage(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
}

namespace {

struct Start {
    ThreadMain main;
    void* arg;
};

void* threadStart(void* p) {
    const Start start = *static_cast<Start*>(p);
    delete static_cast<Start*>(p);
    start.main(start.arg);
    return nullptr;
}

}  // namespace

bool startThread(Thread& thread, ThreadMain main, void* arg) {
    Start* start = new (std::nothrow) Start{main, arg};
    if (!start) return false;
    if (pthread_create(&thread.id, nullptr, threadStart, start) != 0) {
        delete start;
        return false;
    }
    return true;
}

void joinThread(Thread& thread) { pthread_join(thread.id, nullptr); }
void detachThread(Thread& thread) { pthread_detach(thread.id); }
bool mayWaitForThreads() { return true; }
// At exit the other threads run on until the process is gone.
bool processEnding() { return false; }

void* holdLibrary() {
    // The library's own file, as the loader knows it: opening it again, only
    // if already loaded, adds one to its count of users.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&holdLibrary), &info) || !info.dli_fname) return nullptr;
    return dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
}

void dropLibrary(void* library) {
    if (library) dlclose(library);
}

void onFork(void (*prepare)(), void (*parent)(), void (*child)()) { pthread_atfork(prepare, parent, child); }

}  // namespace ff
