// The worker pool through its own interface: every band once, slots that
// tell threads apart, workers that wake for a loop whether they were spinning
// or asleep, and loops posted by two threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "framework/workers.h"
#include "test_env.h"

namespace {

using Clock = std::chrono::steady_clock;

class Workers {
public:
    explicit Workers(int threads) : count_(threads) { ff::retainWorkers(); }
    ~Workers() { ff::releaseWorkers(); }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

private:
    nymtest::ThreadCount count_;
};

constexpr uint32_t kMaxSlots = 64;

// What one loop's bands did: how often each ran, in what order, on which
// thread and slot, and whether two bands ever held one slot at the same time.
class BandLog {
public:
    // With `waitForHelp`, the first band to start holds its thread until a
    // band has started on another slot, for up to 10 s: workers on a loaded
    // machine may be slow to wake, but a pool that wakes them gets its help.
    // Each band takes `work` on its thread.
    explicit BandLog(uint32_t bands, bool waitForHelp = false,
                     std::chrono::microseconds work = std::chrono::microseconds(0))
        : runs_(bands), order_(bands), threads_(bands), waitForHelp_(waitForHelp), work_(work) {}

    void operator()(uint32_t b, uint32_t slot) {
        if (b >= runs_.size() || slot >= kMaxSlots || slot >= ff::workerSlots()) {
            badCalls_.fetch_add(1);
            return;
        }
        if (busy_[slot].exchange(true)) sharedSlot_.store(true);
        if (!used_[slot].exchange(true)) slotsUsed_.fetch_add(1);
        runs_[b].fetch_add(1);
        order_[b] = started_.fetch_add(1);
        threads_[b] = std::this_thread::get_id();
        if (waitForHelp_ && order_[b] == 0) {
            const auto until = Clock::now() + std::chrono::seconds(10);
            while (slotsUsed_.load() < 2 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (work_.count() > 0) std::this_thread::sleep_for(work_);
        busy_[slot].store(false);
    }

    // Every band ran exactly once, each on a slot of its own while it ran.
    void expectEachBandOnce() const {
        EXPECT_EQ(badCalls_.load(), 0u) << "band or slot out of range";
        EXPECT_FALSE(sharedSlot_.load()) << "two bands ran at once on one slot";
        for (size_t b = 0; b < runs_.size(); ++b) EXPECT_EQ(runs_[b].load(), 1u) << "band " << b;
    }
    // Every band ran on `thread`, in order, on one slot.
    void expectInOrderOn(std::thread::id thread) const {
        expectEachBandOnce();
        EXPECT_LE(slotsUsed_.load(), 1u);
        for (size_t b = 0; b < runs_.size(); ++b) {
            EXPECT_EQ(order_[b], b) << "band " << b;
            EXPECT_EQ(threads_[b], thread) << "band " << b;
        }
    }
    uint32_t slotsUsed() const { return slotsUsed_.load(); }

private:
    std::vector<std::atomic<uint32_t>> runs_;
    std::vector<uint32_t> order_;
    std::vector<std::thread::id> threads_;
    std::atomic<bool> busy_[kMaxSlots] = {};
    std::atomic<bool> used_[kMaxSlots] = {};
    std::atomic<uint32_t> slotsUsed_{0}, started_{0}, badCalls_{0};
    std::atomic<bool> sharedSlot_{false};
    const bool waitForHelp_;
    const std::chrono::microseconds work_;
};

TEST(Workers, EveryBandRunsExactlyOnce) {
    Workers workers(4);
    EXPECT_EQ(ff::workerSlots(), 4u);
    // No band, one, two, fewer than the slots, and many more than the slots.
    for (uint32_t bands : {0u, 1u, 2u, 3u, 64u, 1000u}) {
        for (bool spread : {true, false}) {
            SCOPED_TRACE(testing::Message() << bands << " bands" << (spread ? ", spread" : ""));
            BandLog log(bands);
            ff::runBands(bands, spread, log);
            log.expectEachBandOnce();
        }
    }
}

// Workers take bands of every loop: of loops one right after the other, as
// the bands of one frame follow its kernel's (the first finds the workers
// just started, the next ones find them back from the loop before), and of
// loops after an idle gap past the spin, when the workers sleep and the loop
// must wake them.
TEST(Workers, WorkersTakeBandsOfLoopsCloseTogetherOrAfterAnIdleGap) {
    Workers workers(4);
    const int gapsMs[] = {0, 0, 0, 50, 200};
    for (size_t loop = 0; loop < std::size(gapsMs); ++loop) {
        SCOPED_TRACE(testing::Message() << "loop " << loop << ", after " << gapsMs[loop] << " ms");
        std::this_thread::sleep_for(std::chrono::milliseconds(gapsMs[loop]));
        BandLog log(64, true);
        ff::runBands(64, true, log);
        log.expectEachBandOnce();
        EXPECT_GT(log.slotsUsed(), 1u);
    }
}

// Two host threads with instances of their own post loops at the same time.
TEST(Workers, TwoThreadsPostingAtOnceEachGetEveryBandOnce) {
    Workers workers(4);
    constexpr uint32_t kBands[2] = {64, 37};
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Bands long enough that workers hold both loops at once.
        BandLog logs[2] = {BandLog(kBands[0], false, std::chrono::microseconds(50)),
                           BandLog(kBands[1], false, std::chrono::microseconds(50))};
        std::atomic<int> ready{0};
        std::atomic<int> returned{0};
        auto post = [&](int i) {
            ready.fetch_add(1);
            while (ready.load() < 2) std::this_thread::yield();
            ff::runBands(kBands[i], true, logs[i]);
            returned.fetch_add(1);
        };
        std::thread other(post, 1);
        post(0);
        other.join();
        EXPECT_EQ(returned.load(), 2);
        for (const BandLog& log : logs) log.expectEachBandOnce();
    }
}

// With one thread, or a loop not to be spread, the caller runs every band
// itself, in order.
TEST(Workers, WithoutSpreadingTheCallerRunsEveryBandInOrder) {
    struct Case {
        int threads;
        bool spread;
    };
    for (const Case c : {Case{1, true}, Case{1, false}, Case{4, false}}) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads" << (c.spread ? ", spread" : ""));
        Workers workers(c.threads);
        if (c.threads == 1) {
            EXPECT_EQ(ff::workerSlots(), 1u);
        }
        for (uint32_t bands : {1u, 2u, 64u}) {
            BandLog log(bands);
            ff::runBands(bands, c.spread, log);
            log.expectInOrderOn(std::this_thread::get_id());
        }
    }
}

}  // namespace
