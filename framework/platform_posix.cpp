#include <dlfcn.h>
#include <pthread.h>

#include <cstdio>

#include "platform.h"
#include "threads.h"

namespace ff {

void showMessage(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
}

namespace {

void* threadStart(void* p) {
    const Thread& thread = *static_cast<Thread*>(p);
    thread.main(thread.arg);
    return nullptr;
}

}  // namespace

bool startThread(Thread& thread, ThreadMain main, void* arg) {
    thread.main = main;
    thread.arg = arg;
    return pthread_create(&thread.id, nullptr, threadStart, &thread) == 0;
}

void finishThread(Thread& thread) { pthread_join(thread.id, nullptr); }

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
