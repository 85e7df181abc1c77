// What the tests need to know of how they run: under ThreadSanitizer or
// not, and the thread count the libraries' workers start with.
#pragma once

#include <cstdlib>
#include <string>

#if defined(__SANITIZE_THREAD__)
#define NYM_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define NYM_UNDER_TSAN 1
#endif
#endif

namespace nymtest {

// Sets OMP_NUM_THREADS for the libraries' worker threads, which read it
// when a library's first instance is created; restores it when destroyed.
class ThreadCount {
public:
    explicit ThreadCount(int threads) {
        if (const char* old = std::getenv("OMP_NUM_THREADS")) old_ = old, had_ = true;
        put(std::to_string(threads).c_str());
    }
    ~ThreadCount() {
        if (had_) put(old_.c_str());
        else put(nullptr);
    }
    ThreadCount(const ThreadCount&) = delete;
    ThreadCount& operator=(const ThreadCount&) = delete;

private:
    static void put(const char* value) {
#ifdef _WIN32
        _putenv_s("OMP_NUM_THREADS", value ? value : "");
#else
        if (value) setenv("OMP_NUM_THREADS", value, 1);
        else unsetenv("OMP_NUM_THREADS");
#endif
    }
    std::string old_;
    bool had_ = false;
};

}  // namespace nymtest
