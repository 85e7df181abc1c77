// What the worker pool needs of the operating system: a lock, a wake-up
// signal, threads of its own, and a hold on the library that runs them.
//
// A worker thread runs the library's code, so the library must stay mapped
// for as long as one exists, even when a host unloads it with instances still
// alive. How the last instance lets the workers go differs:
// - The pool holds the library while it has workers. On POSIX the last
//   instance's destruction joins the workers, then lets the library go.
// - On Windows each worker also holds the library itself and lets it go in
//   the same call that ends the thread. The last instance's destruction waits for the
//   workers to end, except under the loader lock (a host that is itself a DLL
//   destroys its instances in its own static destructors, which run in its
//   process detach), where waiting deadlocks, since an ending thread needs
//   that lock: the workers then end on their own once the lock is free, and
//   the last one out frees the pool. At process exit the workers are already
//   gone, and nothing of theirs is touched.
#pragma once

#include <cstdint>

#include "platform.h"

#if !FF_TARGET_WINDOWS
#include <pthread.h>
#endif

namespace ff {

// A mutual-exclusion lock, usable with std::lock_guard and std::unique_lock.
// Constant-initialised and never destroyed: neither a lock of static storage
// nor one in memory left to the process may ever wait on anything at exit.
class Lock {
public:
#if FF_TARGET_WINDOWS
    void lock();
    void unlock();
#else
    void lock() { pthread_mutex_lock(&mutex_); }
    void unlock() { pthread_mutex_unlock(&mutex_); }
#endif

private:
    friend class Wakeup;
#if FF_TARGET_WINDOWS
    void* srw_ = nullptr;  // a slim reader/writer lock, initially zero
#else
    pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
#endif
};

// Threads waiting, under a Lock, for a condition another thread makes true.
// Wakes may be spurious: a waiter checks its condition again.
class Wakeup {
public:
#if FF_TARGET_WINDOWS
    void wait(Lock& held);
    void wakeAll();
#else
    void wait(Lock& held) { pthread_cond_wait(&cond_, &held.mutex_); }
    void wakeAll() { pthread_cond_broadcast(&cond_); }
#endif

private:
#if FF_TARGET_WINDOWS
    void* cv_ = nullptr;  // a condition variable, initially zero
#else
    pthread_cond_t cond_ = PTHREAD_COND_INITIALIZER;
#endif
};

using ThreadMain = void (*)(void* arg);

// A thread of the library's own. The record must stay in place until the
// thread has read it, which it does first thing.
struct Thread {
    ThreadMain main;
    void* arg;
#if FF_TARGET_WINDOWS
    void* handle;
    void* library;  // the thread's own hold on the library
#else
    pthread_t id;
#endif
};

// Starts a thread running main(arg). On Windows the thread holds the library
// from before it starts; when `main` returns it lets the library go and ends
// in one call, so none of the library's code runs after.
bool startThread(Thread& thread, ThreadMain main, void* arg);

// Waits for a thread to end, where that cannot wait forever. On Windows,
// under the loader's lock, which an ending thread needs, it lets the thread
// end on its own instead.
void finishThread(Thread& thread);

// True while the process is ending with other threads killed (Windows),
// possibly holding a lock: nothing of theirs may be waited for or woken.
bool processEnding();

// A hold on the library that holds this code, keeping it mapped after its
// host unloads it; null where none can be taken. Letting it go from the
// library's own code is safe only while someone else holds it too.
void* holdLibrary();
void dropLibrary(void* library);

#if !FF_TARGET_WINDOWS
// Handlers run around fork() by the thread that forks: before, in the parent
// after, and in the child after. Registered once per load of the library;
// the C library forgets them when the library is unloaded.
void onFork(void (*prepare)(), void (*parent)(), void (*child)());
#endif

}  // namespace ff
