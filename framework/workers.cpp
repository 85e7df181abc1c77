#include "workers.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

#include "threads.h"

#if defined(__x86_64__) || defined(__i386__) || defined(_M_IX86) || defined(_M_X64)
#include <emmintrin.h>
#define FF_CPU_RELAX() _mm_pause()
#else
#define FF_CPU_RELAX() std::this_thread::yield()
#endif

namespace ff {
namespace {

constexpr uint32_t kMaxThreads = 64;

// How long an idle thread keeps looking for work before it sleeps: long
// enough to catch the next loop of the same frame, far shorter than the gap
// between two frames of video. Workers spin at all only while loops have
// been following each other that closely; a host playing video posts one
// loop a frame, and its idle workers then go straight to sleep.
constexpr auto kSpin = std::chrono::microseconds(20);

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One posted loop. It lives on the stack of the thread that posted it, which
// does not return before every band is done and no worker holds it any more.
struct Job {
    BandFn band;
    void* context;
    uint32_t bands;
    std::atomic<uint32_t> next{0};     // next band to hand out
    std::atomic<uint32_t> done{0};     // bands finished
    std::atomic<uint32_t> holders{0};  // workers taking bands from it (changed under the pool's lock)
    Job* newer = nullptr;              // the pool's list of jobs with bands to hand out
};

// Takes and runs bands until none are left; answers how many it ran.
uint32_t work(Job& job, uint32_t slot) {
    uint32_t ran = 0;
    for (;;) {
        const uint32_t b = job.next.fetch_add(1, std::memory_order_relaxed);
        if (b >= job.bands) return ran;
        job.band(job.context, b, slot);
        ++ran;
    }
}

template <class Ready>
bool spinUntil(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (uint32_t i = 1;; ++i) {
        if (ready()) return true;
        FF_CPU_RELAX();
        if (i % 64 == 0 && std::chrono::steady_clock::now() >= until) return ready();
    }
}

class Pool {
public:
    // A pool with up to threads - 1 workers (fewer if the system gives
    // fewer), or null without memory for one.
    static Pool* start(uint32_t threads) {
        Pool* pool = new (std::nothrow) Pool;
        if (!pool) return nullptr;
        pool->library_ = holdLibrary();
        for (uint32_t i = 0; i + 1 < threads && i < kMaxThreads; ++i) {
            Worker& w = pool->workers_[i];
            w.pool = pool;
            w.slot = i;
            if (!startThread(w.thread, &Pool::workerMain, &w)) break;
            ++pool->started_;
        }
        // No worker leaves before the pool is stopped, long after this.
        pool->users_ += pool->started_;
        return pool;
    }

    uint32_t slots() const { return started_ + 1; }

    // Lets the workers go once the last instance is gone; the caller uses
    // the pool no more.
    void stop() {
        // The other threads were killed, maybe holding the lock: leave the
        // pool to the process.
        if (processEnding()) return;
        {
            std::lock_guard<Lock> lock(mutex_);
            stop_ = true;
        }
        wake_.wakeAll();
        for (uint32_t i = 0; i < started_; ++i) finishThread(workers_[i].thread);
        // The host holds the library while it calls this, and workers not
        // waited for (Windows only) hold it themselves.
        void* library = library_;
        leave();
        dropLibrary(library);
    }

#if !FF_TARGET_WINDOWS
    // The hold on the library, for a forked child to give back.
    void* library() const { return library_; }
    Pool* forsakenNext = nullptr;
#endif

    void runSpread(Job& job) {
        const uint32_t callerSlot = started_;
        {
            std::lock_guard<Lock> lock(mutex_);
            // Oldest first: a worker helps the frame that has waited longest.
            Job** end = &jobs_;
            while (*end) end = &(*end)->newer;
            *end = &job;
            posted_.fetch_add(1, std::memory_order_release);
            const int64_t ended = lastEnd_.load(std::memory_order_relaxed);
            spinPays_.store(ended != 0 && nowNs() - ended < kSpinNs, std::memory_order_relaxed);
        }
        if (sleeping_.load(std::memory_order_acquire) > 0) wake_.wakeAll();

        const uint32_t ran = work(job, callerSlot);
        if (ran) job.done.fetch_add(ran, std::memory_order_acq_rel);
        {
            std::lock_guard<Lock> lock(mutex_);
            unlist(job);
        }
        // Only bands other threads took are left: they are short.
        const auto finished = [&] {
            return job.done.load(std::memory_order_acquire) == job.bands &&
                   job.holders.load(std::memory_order_acquire) == 0;
        };
        if (!spinUntil(finished)) {
            std::lock_guard<Lock> lock(mutex_);
            while (!finished()) finished_.wait(mutex_);
        }
        lastEnd_.store(nowNs(), std::memory_order_relaxed);
    }

private:
    struct Worker {
        Pool* pool;
        uint32_t slot;
        Thread thread;
    };

    Pool() = default;

    static void workerMain(void* arg) {
        Worker& w = *static_cast<Worker*>(arg);
        Pool* pool = w.pool;
        pool->run(w.slot);
        pool->leave();
    }

    // The last of the workers and the instance that stopped them frees the pool.
    void leave() {
        bool last;
        {
            std::lock_guard<Lock> lock(mutex_);
            last = --users_ == 0;
        }
        if (last) delete this;
    }

    void unlist(Job& job) {
        for (Job** p = &jobs_; *p; p = &(*p)->newer) {
            if (*p == &job) {
                *p = job.newer;
                job.newer = nullptr;
                return;
            }
        }
    }

    // A listed job with bands left, now held by the calling worker; null if none.
    Job* take() {
        for (Job* j = jobs_; j; j = j->newer) {
            if (j->next.load(std::memory_order_relaxed) < j->bands) {
                j->holders.fetch_add(1, std::memory_order_relaxed);
                return j;
            }
        }
        return nullptr;
    }

    void run(uint32_t slot) {
        uint64_t seen = posted_.load(std::memory_order_acquire);
        for (;;) {
            Job* job;
            {
                std::unique_lock<Lock> lock(mutex_);
                job = take();
                if (!job) {
                    if (stop_) return;
                    lock.unlock();
                    const bool spin = spinPays_.load(std::memory_order_relaxed);
                    if (spin && spinUntil([&] { return posted_.load(std::memory_order_acquire) != seen; })) {
                        seen = posted_.load(std::memory_order_acquire);
                        continue;
                    }
                    lock.lock();
                    sleeping_.fetch_add(1, std::memory_order_acq_rel);
                    while (!stop_ && posted_.load(std::memory_order_acquire) == seen) wake_.wait(mutex_);
                    sleeping_.fetch_sub(1, std::memory_order_acq_rel);
                    seen = posted_.load(std::memory_order_acquire);
                    continue;
                }
            }
            const uint32_t ran = work(*job, slot);
            std::lock_guard<Lock> lock(mutex_);
            if (ran) job->done.fetch_add(ran, std::memory_order_acq_rel);
            // The job may be gone once it has no holders: touch it no more.
            if (job->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) finished_.wakeAll();
        }
    }

    Worker workers_[kMaxThreads] = {};
    uint32_t started_ = 0;
    Lock mutex_;
    Wakeup wake_;      // workers wait here for a job
    Wakeup finished_;  // posters wait here for their last bands
    Job* jobs_ = nullptr;
    bool stop_ = false;
    std::atomic<uint64_t> posted_{0};
    // When the last loop ended, and whether the latest one came soon after it.
    std::atomic<int64_t> lastEnd_{0};
    std::atomic<bool> spinPays_{false};
    static constexpr int64_t kSpinNs = std::chrono::duration_cast<std::chrono::nanoseconds>(kSpin).count();
    std::atomic<uint32_t> sleeping_{0};
    uint32_t users_ = 1;  // the workers, and the instances while any live
    void* library_ = nullptr;
};

// The worker threads and how many instances keep them.
Lock gLifeLock;
uint32_t gInstances = 0;
std::atomic<Pool*> gPool{nullptr};

uint32_t configuredThreads() {
    if (const char* env = std::getenv("OMP_NUM_THREADS")) {
        // The first number of the list counts: the others set nested levels.
        char* end = nullptr;
        const long n = std::strtol(env, &end, 10);
        if (end != env && n >= 1) return n > long(kMaxThreads) ? kMaxThreads : uint32_t(n);
    }
    const uint32_t cores = std::thread::hardware_concurrency();
    if (cores == 0) return 1;
    return cores > kMaxThreads ? kMaxThreads : cores;
}

#if !FF_TARGET_WINDOWS
// A forked child has only the thread that forked: the parent's workers, its
// pool's lock and jobs exist there as memory only. The child forgets them
// without touching them, and its frames run on their callers until its
// instances are gone; the next first instance starts workers of its own.
// The pools stay reachable, so leak checkers see what they are.
Pool* gForsaken = nullptr;
uint32_t gForsakenHolds = 0;  // holds on the library those pools took
void* gForsakenLibrary = nullptr;

// Held across fork, so the child never inherits it locked.
void prepareFork() { gLifeLock.lock(); }
void parentAfterFork() { gLifeLock.unlock(); }
void childAfterFork() {
    if (Pool* pool = gPool.exchange(nullptr, std::memory_order_acq_rel)) {
        pool->forsakenNext = gForsaken;
        gForsaken = pool;
        if (void* library = pool->library()) {
            gForsakenLibrary = library;
            ++gForsakenHolds;
        }
    }
    gLifeLock.unlock();
}
#endif

}  // namespace

void retainWorkers() {
#if !FF_TARGET_WINDOWS
    // Not under the lock: a fork holds the C library's lock on its handlers
    // while the prepare handler waits for ours, so registering under ours
    // could wait on that fork forever.
    static const bool forkHandlers = (onFork(prepareFork, parentAfterFork, childAfterFork), true);
    (void)forkHandlers;
#endif
    std::lock_guard<Lock> lock(gLifeLock);
    if (gInstances++ > 0) return;
    const uint32_t threads = configuredThreads();
    // Without memory for the pool, every frame simply runs on its caller.
    if (threads >= 2) gPool.store(Pool::start(threads), std::memory_order_release);
}

void releaseWorkers() {
    std::lock_guard<Lock> lock(gLifeLock);
    if (gInstances == 0 || --gInstances > 0) return;
    if (Pool* pool = gPool.exchange(nullptr, std::memory_order_acq_rel)) pool->stop();
#if !FF_TARGET_WINDOWS
    // The host still holds the library here, so these are never its last.
    for (; gForsakenHolds > 0; --gForsakenHolds) dropLibrary(gForsakenLibrary);
#endif
}

uint32_t workerSlots() {
    const Pool* pool = gPool.load(std::memory_order_acquire);
    return pool ? pool->slots() : 1;
}

void runBands(uint32_t bands, bool spread, BandFn band, void* context) {
    Pool* pool = gPool.load(std::memory_order_acquire);
    if (!spread || !pool || pool->slots() < 2 || bands < 2) {
        const uint32_t slot = pool ? pool->slots() - 1 : 0;
        for (uint32_t b = 0; b < bands; ++b) band(context, b, slot);
        return;
    }
    Job job;
    job.band = band;
    job.context = context;
    job.bands = bands;
    pool->runSpread(job);
}

}  // namespace ff
