// What hosts do to a library around its worker threads, beyond creating and
// destroying instances: fork after threaded frames (the child has none of the
// parent's workers), fork while another host thread is in the middle of a
// frame, and unload the library while an instance still lives. Each case
// runs in a forked child with a time limit, so a crash or a hang shows as a
// failure of this test and never stops the test run.
#if !defined(_WIN32)

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "plugin_test.h"

// ThreadSanitizer cannot follow threads started in the child of a process
// that had threads of its own (it takes their ids for the parent's threads'),
// so under it the child stops short of starting workers of its own.

namespace {

using Clock = std::chrono::steady_clock;
using nymtest::Frame;

// 1.2 MB frames: far above the size that spreads a frame over the workers.
constexpr uint32_t kW = 640, kH = 480;

// Memory the parent and its children share: children write here what the
// parent checks after they end.
class SharedMemory {
public:
    explicit SharedMemory(size_t bytes) : bytes_(bytes) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        data_ = p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
    }
    ~SharedMemory() {
        if (data_) munmap(data_, bytes_);
    }
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;
    uint8_t* data() const { return data_; }

private:
    size_t bytes_;
    uint8_t* data_;
};

// Forks; the child runs `body` and exits with its answer, running no
// destructor or exit handler of the parent's.
template <class Body>
pid_t forkChild(Body body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        _exit(code);
    }
    return pid;
}

// How a child ended: empty when it exited with 0 by `deadline`. A child still
// running at the deadline is killed.
std::string endOf(pid_t pid, Clock::time_point deadline) {
    if (pid < 0) return "fork failed";
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            if (WIFEXITED(status)) {
                return WEXITSTATUS(status) == 0 ? std::string() : "exited with " + std::to_string(WEXITSTATUS(status));
            }
            if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
            return "ended oddly";
        }
        if (r < 0) return "lost";
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return "still running at the time limit (killed)";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void setAll(const host::PluginLibrary& lib, void* inst, float value) {
    for (uint32_t i = 0; i < lib.numParameters(); ++i) lib.setParameter(inst, i, value);
}

// A frame through a new instance with the parameters at `value`.
Frame freshFrame(const host::PluginLibrary& lib, const Frame& input, float value) {
    void* inst = lib.instantiate(kW, kH, nymtest::kDepth32);
    if (!inst) return {};
    setAll(lib, inst, value);
    Frame f = input;
    if (lib.processFrame(inst, f.data()) != 0) f.clear();
    lib.deInstantiate(inst);
    return f;
}

// A process whose plug-in has run threaded frames forks. The child goes on
// with the library: a frame through the inherited instance gives the bytes
// the parent gets from the same call, new instances work, and destroying the
// last instance returns (it must not wait for workers only the parent has).
// Every plug-in, each in a child of its own; the children run side by side.
TEST(HostLife, ForkedChildGoesOnWithTheLibrary) {
    const std::vector<std::string> names = nymtest::allPluginNames();
    ASSERT_EQ(names.size(), 22u);
    nymtest::ThreadCount threads(8);
    constexpr float kParam = 0.7f;
    const size_t bytes = size_t(kW) * kH * 4;
    const Frame first = host::testFrame(kW, kH, 4, 3), second = host::testFrame(kW, kH, 4, 4);

    // Per child: the stage it reached, then its frame through the inherited instance.
    const size_t stride = 64 + bytes;
    SharedMemory shared(stride * names.size());
    ASSERT_NE(shared.data(), nullptr);
    static const char* const kStages[] = {
        "before its first call",
        "a frame through the inherited instance",
        "a frame through a second instance",
        "destroying the second instance",
        "destroying the last instance",
        "a frame through an instance made after the last one was gone",
        "nothing: it finished",
    };
    enum { kInheritedFrame = 1, kSecond, kDestroySecond, kDestroyLast, kAfterLast, kDone };

    struct Child {
        pid_t pid;
        Frame parentSecond;
    };
    std::vector<Child> children;
    for (size_t n = 0; n < names.size(); ++n) {
        const std::string& name = names[n];
        host::PluginLibrary lib;
        ASSERT_TRUE(lib.open(nymtest::pluginPath(name))) << lib.error();
        void* inst = lib.instantiate(kW, kH, nymtest::kDepth32);
        ASSERT_NE(inst, nullptr) << name;
        setAll(lib, inst, kParam);
        Frame f = first;
        ASSERT_EQ(lib.processFrame(inst, f.data()), 0u) << name;
        const Frame fresh = freshFrame(lib, first, kParam);
        ASSERT_FALSE(fresh.empty()) << name;

        uint8_t* mine = shared.data() + n * stride;
        auto* stage = reinterpret_cast<std::atomic<int>*>(mine);
        uint8_t* childSecond = mine + 64;
        const pid_t pid = forkChild([&] {
            stage->store(kInheritedFrame);
            std::memcpy(childSecond, second.data(), bytes);
            if (lib.processFrame(inst, childSecond) != 0) return 10;

            stage->store(kSecond);
            void* other = lib.instantiate(kW, kH, nymtest::kDepth32);
            if (!other) return 11;
            setAll(lib, other, kParam);
            Frame g = first;
            if (lib.processFrame(other, g.data()) != 0 || g != fresh) return 12;

            stage->store(kDestroySecond);
            if (lib.deInstantiate(other) != 0) return 13;
            stage->store(kDestroyLast);
            if (lib.deInstantiate(inst) != 0) return 14;

#ifndef NYM_UNDER_TSAN
            stage->store(kAfterLast);
            if (freshFrame(lib, first, kParam) != fresh) return 15;
#endif
            stage->store(kDone);
            return 0;
        });
        ASSERT_GT(pid, 0);
        // The parent's own next frame through the same instance, for the child's to match.
        Frame p = second;
        EXPECT_EQ(lib.processFrame(inst, p.data()), 0u);
        EXPECT_EQ(lib.deInstantiate(inst), 0u);
        children.push_back({pid, std::move(p)});
    }

    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int failed = 0;
    for (size_t n = 0; n < names.size(); ++n) {
        const std::string end = endOf(children[n].pid, deadline);
        const uint8_t* mine = shared.data() + n * stride;
        const int stage = reinterpret_cast<const std::atomic<int>*>(mine)->load();
        if (!end.empty()) {
            ++failed;
            ADD_FAILURE() << names[n] << ": the child " << end << ", in " << kStages[stage];
        } else if (std::memcmp(mine + 64, children[n].parentSecond.data(), bytes) != 0) {
            ++failed;
            ADD_FAILURE() << names[n] << ": the inherited instance gave other bytes in the child than in the parent";
        }
    }
    EXPECT_EQ(failed, 0) << "of " << names.size() << " plug-ins";
}

// Host threads keep running threaded frames while another one forks, over and
// over; each child makes an instance of the same library, runs one threaded
// frame through it and destroys it. A child may have been forked at any point
// of the busy threads' frames, with the library's locks held by threads the
// child does not have: every child must still finish, with the right bytes.
// A fork inside such a moment is rare, so the forking goes on for seconds.
class HostLifeFork : public testing::TestWithParam<const char*> {};

TEST_P(HostLifeFork, WhileAnotherThreadIsMidFrame) {
    nymtest::ThreadCount threads(8);
    host::PluginLibrary lib;
    ASSERT_TRUE(lib.open(nymtest::pluginPath(GetParam()))) << lib.error();

    const Frame input = host::testFrame(kW, kH, 4, 5);
    const Frame expected = freshFrame(lib, input, 0.6f);
    ASSERT_FALSE(expected.empty());

    // Two busy host threads, frames just large enough to be spread, so the
    // workers' lock changes hands as often as it ever does.
    constexpr uint32_t kBusyW = 256, kBusyH = 256;
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> busyFrames{0};
    void* busyInstances[2];
    for (void*& inst : busyInstances) {
        inst = lib.instantiate(kBusyW, kBusyH, nymtest::kDepth32);
        ASSERT_NE(inst, nullptr);
    }
    std::vector<std::thread> busy;
    for (int t = 0; t < 2; ++t) {
        busy.emplace_back([&, inst = busyInstances[t], t] {
            Frame f = host::testFrame(kBusyW, kBusyH, 4, 10 + t);
            while (!stop.load(std::memory_order_relaxed)) {
                lib.processFrame(inst, f.data());
                busyFrames.fetch_add(1, std::memory_order_relaxed);
            }
            lib.deInstantiate(inst);
        });
    }

    while (busyFrames.load() < 10) std::this_thread::yield();

    const auto until = Clock::now() + std::chrono::seconds(3);
    uint32_t forks = 0;
    std::string failure;
    while (failure.empty() && Clock::now() < until) {
        const pid_t pid = forkChild([&] {
            const Frame f = freshFrame(lib, input, 0.6f);
            if (f.empty()) return 10;
            return f == expected ? 0 : 11;
        });
        ++forks;
        const std::string end = endOf(pid, Clock::now() + std::chrono::seconds(5));
        if (!end.empty()) failure = "child " + std::to_string(forks) + " " + end;
    }
    stop = true;
    for (std::thread& t : busy) t.join();
    EXPECT_EQ(failure, "") << "after " << forks << " forks";
    RecordProperty("forks", int(forks));
}

INSTANTIATE_TEST_SUITE_P(Plugins, HostLifeFork, testing::Values("NymChanShift1", "NymLevelsAdjust1"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A host runs threaded frames, then unloads the library without destroying
// its instance. The library cannot stop workers it still needs, so it must
// keep itself loaded: nothing may crash, now or later. Each plug-in in a
// child of its own that opens the library afresh.
TEST(HostLife, UnloadWithALiveInstanceKeepsTheLibraryLoaded) {
    const std::vector<std::string> names = nymtest::allPluginNames();
    ASSERT_EQ(names.size(), 22u);
    std::vector<pid_t> pids;
    for (const std::string& name : names) {
        const std::string path = nymtest::pluginPath(name);
        ASSERT_FALSE(host::isLoaded(path)) << name << " is held open by this process";
        pids.push_back(forkChild([&] {
            setenv("OMP_NUM_THREADS", "4", 1);
            auto lib = std::make_unique<host::PluginLibrary>();
            if (!lib->open(path)) return 10;
            void* inst = lib->instantiate(kW, kH, nymtest::kDepth32);
            if (!inst) return 11;
            Frame f = host::testFrame(kW, kH, 4, 6);
            for (int i = 0; i < 5; ++i) {
                if (lib->processFrame(inst, f.data()) != 0) return 12;
            }
            lib.reset();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return host::isLoaded(path) ? 0 : 13;
        }));
    }
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int failed = 0;
    for (size_t n = 0; n < names.size(); ++n) {
        std::string end = endOf(pids[n], deadline);
        if (end == "exited with 13") end = "found the library unloaded";
        if (!end.empty()) {
            ++failed;
            ADD_FAILURE() << names[n] << ": the child " << end;
        }
    }
    EXPECT_EQ(failed, 0) << "of " << names.size() << " plug-ins";
}

}  // namespace

#endif  // !_WIN32
