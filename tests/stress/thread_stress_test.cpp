// Many host threads at once, as a host with several video chains has them:
// each thread owns its instances (of one plug-in, or several chained, one
// instance's output feeding the next one's input), creates and destroys them
// and runs frames of random sizes, pixel formats and parameters through codes
// 3, 14 and 16, while other threads keep reading what needs no instance. Every
// frame thread's script is run first alone, on this thread, for the expected
// answers and bytes; then all scripts run together and must give the same.
// Plug-ins share nothing between instances but their constant records and
// tables, so a difference is a data race (run under ThreadSanitizer too).
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <iterator>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "plugin_test.h"

namespace {

using nymtest::Frame;

// Deterministic everywhere (the standard distributions are not).
class Rng {
public:
    // The generator state is only a 64-bit counter, advanced by a fixed step and scrambled on each
    // call, so the same seed gives the same sequence on every platform and build.
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Returns a value in [0, n) by remainder; chance(p) is true for p of the 100 values below(100)
    // can give.
    uint32_t below(uint32_t n) { return uint32_t(next() % n); }
    bool chance(uint32_t percent) { return below(100) < percent; }

private:
    uint64_t s_;
};

// A fixed seed, so every run builds the same scripts and a failure can be run again.
constexpr uint64_t kSeed = 20240612;

// ThreadSanitizer makes every memory access many times slower: fewer
// segments there, the same kinds of them.
#ifdef NYM_UNDER_TSAN
constexpr uint32_t kSegmentDivisor = 5;
#else
// makeScript divides each plan's segment count by this: a plan of 40 segments runs 8 under
// ThreadSanitizer.
constexpr uint32_t kSegmentDivisor = 1;
#endif

// The length is mixed into the start value, so inputs that differ only in length hash differently.
// Whole 8-byte words are mixed first, read with memcpy so no aligned address is needed, then the
// tail byte by byte: for n = 11, one word step and three byte steps.
uint64_t hashBytes(const uint8_t* p, size_t n) {
    uint64_t h = 0xCBF29CE484222325ull ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
        h ^= h >> 32;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

// ---------------------------------------------------------------------------
// Scripts: what one host thread does, fixed before anything runs.

struct ParamSet {
    uint32_t index;
    // The parameter's float value as its raw 32 bits.
    uint32_t bits;
};

// kInPlace is code 3, kCopy code 14, kList code 16 with separate input and output buffers,
// kListSharedBuffer code 16 with one slot as both input and output.
enum class Call : uint8_t { kInPlace, kCopy, kList, kListSharedBuffer };

struct StageStep {
    Call call;
    std::vector<ParamSet> params;  // stored with code 8 before the frame
    // Below the plug-in's parameter count, drawn when the script is made.
    uint32_t displayIndex;         // read back with code 7 after it
};

struct FrameStep {
    // Handed to host::testFrame, so both runs start each frame from the same bytes.
    uint32_t inputSeed;
    std::vector<StageStep> stages;  // one per instance of the chain
};

// chain and names are parallel, one entry per stage; every instance of a segment gets the same
// width, height and depth.
struct Segment {
    std::vector<const host::PluginLibrary*> chain;
    std::vector<std::string> names;
    uint32_t width, height, depth;
    std::vector<FrameStep> frames;
};

struct Script {
    std::string what;
    std::vector<Segment> segments;
};

// Which plug-ins a host thread chains, and how.
struct ThreadPlan {
    const char* what;
    std::vector<std::string> plugins;  // empty: any of them
    uint32_t maxChain;
    uint32_t segments;
};

// One frame thread per plan, six in all; a chain length is drawn from 1 to maxChain for each
// segment.
const ThreadPlan kPlans[] = {
    // Feedback kept between frames, in two threads at once.
    {"NymAreaShader1 alone", {"NymAreaShader1"}, 1, 40},
    {"NymAreaShader1 alone, beside the other", {"NymAreaShader1"}, 1, 40},
    {"NymChanShift1 chained into itself", {"NymChanShift1"}, 3, 40},
    {"NymHueWasher1 chained into itself", {"NymHueWasher1"}, 2, 40},
    {"any plug-ins chained", {}, 3, 50},
    {"any plug-ins chained", {}, 3, 50},
};

// 85 of 100 picks are in [0, 1] in steps of 0.001, 12 are out-of-range or extreme values
// (including negative zero), and the last 3 give the NaN below.
uint32_t randomParamBits(Rng& rng) {
    const uint32_t pick = rng.below(100);
    if (pick < 85) return host::bitsOf(float(rng.below(1001)) / 1000.0f);
    const float odd[] = {-0.5f, 1.5f, 2.0f, -0.0f, 1e30f, -1e30f};
    if (pick < 97) return host::bitsOf(odd[rng.below(6)]);
    return 0x7FC00000u;  // NaN
}

// Every draw comes from the one rng in a fixed order, so a script depends on the plans before it;
// nothing is drawn while scripts run.
Script makeScript(const ThreadPlan& plan, const std::vector<std::string>& allNames, Rng& rng) {
    Script s{plan.what, {}};
    const std::vector<std::string>& pool = plan.plugins.empty() ? allNames : plan.plugins;
    for (uint32_t n = 0; n < plan.segments / kSegmentDivisor; ++n) {
        Segment seg;
        // From 1 to maxChain stages; the same plug-in may appear more than once.
        const uint32_t length = 1 + rng.below(plan.maxChain);
        for (uint32_t i = 0; i < length; ++i) {
            seg.names.push_back(pool[rng.below(uint32_t(pool.size()))]);
            seg.chain.push_back(&nymtest::plugin(seg.names.back()));
        }
        // Mostly small frames of odd shapes; some large enough that the
        // frame is spread over worker threads.
        if (rng.chance(25)) {
            seg.width = 640;
            seg.height = 360;
        } else {
            seg.width = 1 + rng.below(300);
            seg.height = 1 + rng.below(rng.chance(50) ? 8 : 100);
        }
        seg.depth = rng.chance(50) ? nymtest::kDepth32 : nymtest::kDepth24;
        // A 640x360 frame has 230400 pixels and gets 2 frames; the small shapes reach at most
        // 300x100 = 30000 and get 2 to 5.
        const uint32_t frames = seg.width * seg.height > 100000 ? 2 : 2 + rng.below(4);
        for (uint32_t f = 0; f < frames; ++f) {
            FrameStep step{uint32_t(rng.next()), {}};
            for (const host::PluginLibrary* lib : seg.chain) {
                const uint32_t numParams = lib->numParameters();
                // Any of the four call kinds, chosen independently per stage and frame.
                StageStep st{Call(rng.below(4)), {}, rng.below(numParams)};
                // Frame 0 always sets parameters, so every instance has some set before its first
                // frame; later frames do so 60 times in 100. Indices may repeat, the last store
                // winning.
                if (f == 0 || rng.chance(60)) {
                    const uint32_t sets = 1 + rng.below(numParams);
                    for (uint32_t k = 0; k < sets; ++k) st.params.push_back({rng.below(numParams), randomParamBits(rng)});
                }
                step.stages.push_back(std::move(st));
            }
            seg.frames.push_back(std::move(step));
        }
        s.segments.push_back(std::move(seg));
    }
    return s;
}

// ---------------------------------------------------------------------------
// Running a script: everything the plug-ins answer, as a list of events.

struct Event {
    // Where an event came from; for 'i' the frame is 0 and the stage is the chain position.
    uint32_t segment, frame, stage;
    char what;  // i instantiated, r frame answer, o output bytes, p parameter values, d display text
    uint64_t value;
    // All fields must match, so a difference in order or origin counts as a difference too.
    bool operator==(const Event& o) const {
        return segment == o.segment && frame == o.frame && stage == o.stage && what == o.what && value == o.value;
    }
};

// Only for failure messages: names the chain, size and depth of the event's segment.
std::string describe(const Script& s, const Event& e) {
    std::ostringstream os;
    const Segment& seg = s.segments[e.segment];
    os << "segment " << e.segment << " (";
    for (size_t i = 0; i < seg.names.size(); ++i) os << (i ? " -> " : "") << seg.names[i];
    os << ", " << seg.width << "x" << seg.height << (seg.depth == nymtest::kDepth32 ? " 32-bit" : " 24-bit")
       << ") frame " << e.frame << " stage " << e.stage << " '" << e.what << "'";
    return os.str();
}

// Returns the plug-in's answer and leaves the stage's output in frame, where the next stage of the
// chain reads it.
uint32_t runFrame(const host::PluginLibrary& lib, void* inst, Call call, const Segment& seg, Frame& frame) {
    const uint32_t bpp = seg.depth == nymtest::kDepth32 ? 4 : 3;
    switch (call) {
        case Call::kInPlace:
            return lib.processFrame(inst, frame.data());
        case Call::kCopy: {
            // Filled with 0xCD so bytes the plug-in leaves unwritten hold the same value in both
            // runs instead of leftover memory.
            Frame out(frame.size(), 0xCD);
            const uint32_t r = lib.processFrameCopy(inst, frame.data(), out.data());
            // Swapping makes the output the frame the next stage sees.
            frame.swap(out);
            return r;
        }
        case Call::kList: {
            Frame out(frame.size(), 0xCD);
            // Both slots use the segment's width, height and bytes per pixel.
            host::FrameSlot in{1001, bpp, frame.data(), seg.width, seg.height, nullptr, 0, 0};
            host::FrameSlot o{1001, bpp, out.data(), seg.width, seg.height, nullptr, 0, 0};
            host::MultiFrameList list{1, {&in}, 1, {&o}};
            const uint32_t r = lib.processFrameMulti(inst, &list);
            frame.swap(out);
            return r;
        }
        case Call::kListSharedBuffer: {
            // One slot serves as input and output, so the plug-in writes over the bytes it reads
            // and frame needs no swap.
            host::FrameSlot slot{1001, bpp, frame.data(), seg.width, seg.height, nullptr, 0, 0};
            host::MultiFrameList list{1, {&slot}, 1, {&slot}};
            return lib.processFrameMulti(inst, &list);
        }
    }
    // Reached only for a value outside the four enumerators.
    return host::kFail;
}

// Events are appended in a fixed order, so the single-thread and concurrent runs of a script can
// be compared index by index. Each segment's instances are created first and destroyed at its end.
std::vector<Event> runScript(const Script& s) {
    std::vector<Event> events;
    for (uint32_t si = 0; si < s.segments.size(); ++si) {
        const Segment& seg = s.segments[si];
        std::vector<void*> instances;
        for (uint32_t k = 0; k < seg.chain.size(); ++k) {
            instances.push_back(seg.chain[k]->instantiate(seg.width, seg.height, seg.depth));
            events.push_back({si, 0, k, 'i', instances.back() != nullptr});
        }
        // If any instance failed, the segment runs no frames and yields only its 'i' events.
        if (std::find(instances.begin(), instances.end(), nullptr) == instances.end()) {
            const uint32_t bpp = seg.depth == nymtest::kDepth32 ? 4 : 3;
            for (uint32_t fi = 0; fi < seg.frames.size(); ++fi) {
                const FrameStep& step = seg.frames[fi];
                Frame frame = host::testFrame(seg.width, seg.height, bpp, step.inputSeed);
                for (uint32_t k = 0; k < seg.chain.size(); ++k) {
                    const host::PluginLibrary& lib = *seg.chain[k];
                    const StageStep& st = step.stages[k];
                    for (const ParamSet& p : st.params) {
                        host::SetParameter sp{p.index, host::u32(p.bits)};
                        // Code 8 stores each parameter of the stage before its frame.
                        lib.callP(8, &sp, instances[k]);
                    }
                    events.push_back({si, fi, k, 'r', runFrame(lib, instances[k], st.call, seg, frame)});
                    events.push_back({si, fi, k, 'o', hashBytes(frame.data(), frame.size())});
                    std::vector<uint32_t> values;
                    // Code 9 reads every parameter back after the frame; the values are hashed as
                    // one block.
                    for (uint32_t i = 0; i < lib.numParameters(); ++i) values.push_back(lib.callU(9, i, instances[k]));
                    events.push_back({si, fi, k, 'p',
                                      hashBytes(reinterpret_cast<const uint8_t*>(values.data()), values.size() * 4)});
                    const auto* display = static_cast<const uint8_t*>(
                        lib.call(7, host::u32(st.displayIndex), instances[k]).PointerValue);
                    // Exactly 16 bytes are hashed from the text code 7 returns, whatever its
                    // terminator.
                    events.push_back({si, fi, k, 'd', hashBytes(display, 16)});
                }
            }
        }
        // Only instances that were created are destroyed.
        for (uint32_t k = 0; k < instances.size(); ++k)
            if (instances[k]) seg.chain[k]->deInstantiate(instances[k]);
    }
    return events;
}

// ---------------------------------------------------------------------------
// What needs no instance: read once before the threads start, then again and
// again while they run.

struct Identity {
    // Both the address and a copy of the bytes are kept, so later readings check that the record
    // neither moves nor changes.
    uint8_t info[sizeof(host::PluginInfo)];
    const void* infoAddress;
    host::ExtendedInfo ext;
    const void* extAddress;
    std::string description, about;
    uint32_t numParams;
    std::vector<const void*> nameAddresses;
    // Built from 16 bytes of the name, so bytes after a terminator are compared too.
    std::vector<std::string> names;  // all 16 bytes
    std::vector<uint32_t> defaults, caps, types;
};

// 24 indices: 0 through 22, then the largest 32-bit value, so answers for indices beyond the
// facts' 22 are checked as well.
const uint32_t kCapIndices[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                16, 17, 18, 19, 20, 21, 22, 0xFFFFFFFFu};

Identity readIdentity(const host::PluginLibrary& lib) {
    Identity id{};
    // Code 0 returns the record's address; sizeof(PluginInfo) bytes are copied from it.
    id.infoAddress = lib.call(0, host::u32(0)).PointerValue;
    std::memcpy(id.info, id.infoAddress, sizeof id.info);
    id.extAddress = lib.call(13, host::u32(0)).PointerValue;
    std::memcpy(&id.ext, id.extAddress, sizeof id.ext);
    // The strings are copied so later readings compare content, not only pointers; a null pointer
    // is kept as "(null)".
    id.description = id.ext.description ? id.ext.description : "(null)";
    id.about = id.ext.about ? id.ext.about : "(null)";
    id.numParams = lib.callU(4, 0);
    // At most 64 names and defaults are read, whatever count code 4 gives.
    for (uint32_t i = 0; i < id.numParams && i < 64; ++i) {
        const char* name = static_cast<const char*>(lib.call(5, host::u32(i)).PointerValue);
        id.nameAddresses.push_back(name);
        id.names.emplace_back(name, 16);
        id.defaults.push_back(lib.callU(6, i));
    }
    for (uint32_t i : kCapIndices) id.caps.push_back(lib.callU(10, i));
    // Index 0, the index one past the last parameter, and 1000.
    for (uint32_t i : {0u, id.numParams, 1000u}) id.types.push_back(lib.callU(15, i));
    return id;
}

// What one reader saw differ from the first reading, per plug-in and code.
struct Mismatch {
    // Every differing reading is counted; only the first one's description is kept.
    uint64_t count = 0;
    std::string first;
};

// Bytes outside printable ASCII are shown as '.', so a corrupted record still prints on one line.
std::string quoted(const uint8_t* p, size_t n) {
    std::string s = "\"";
    for (size_t i = 0; i < n; ++i) s += p[i] >= 32 && p[i] < 127 ? char(p[i]) : '.';
    return s + "\"";
}

class Reader {
public:
    // One Mismatch per plug-in and code 0 to 16. The references bind to the test's vectors, which
    // must outlive the reader.
    Reader(const std::vector<const host::PluginLibrary*>& libs, const std::vector<std::string>& names,
           const std::vector<Identity>& expected)
        : libs_(libs), names_(names), expected_(expected), mismatches_(libs.size() * 17) {}

    // Reads until told to stop, and at least once from every plug-in. The
    // readers share a cursor and stay on the plug-in it names until one of
    // them moves it on, so that they meet on the same records.
    void run(const std::atomic<bool>& stop, std::atomic<uint32_t>& cursor) {
        // Each pass reads the plug-in at the cursor 50 times, then tries to advance the cursor by
        // one; if another reader advanced it first, the compare fails and this reader picks up the
        // newer value next pass.
        uint32_t visit;
        do {
            visit = cursor.load();
            // The cursor keeps growing; the remainder wraps it over the plug-ins.
            for (int rep = 0; rep < 50; ++rep) readOnce(visit % libs_.size());
            uint32_t current = visit;
            cursor.compare_exchange_strong(current, visit + 1);
        } while (!stop.load(std::memory_order_acquire) || visit < libs_.size());
    }
    // Plain counter: each reader is run by one thread and read only after join.
    uint64_t readings() const { return readings_; }
    // Empty when every reading matched.
    std::vector<std::string> report() const {
        std::vector<std::string> out;
        for (size_t l = 0; l < libs_.size(); ++l)
            for (uint32_t code = 0; code < 17; ++code) {
                const Mismatch& m = mismatches_[l * 17 + code];
                if (m.count)
                    out.push_back(names_[l] + " code " + std::to_string(code) + ": " + std::to_string(m.count) +
                                  " readings differed, first: " + m.first);
            }
        return out;
    }

private:
    void differ(size_t l, uint32_t code, const std::string& what) {
        Mismatch& m = mismatches_[l * 17 + code];
        if (m.count++ == 0) m.first = what;
    }

    void readOnce(size_t l) {
        const host::PluginLibrary& lib = *libs_[l];
        const Identity& want = expected_[l];
        ++readings_;

        // Compares with the first reading both the address returned and the bytes found there.
        const void* info = lib.call(0, host::u32(0)).PointerValue;
        uint8_t infoNow[sizeof(host::PluginInfo)];
        std::memcpy(infoNow, info, sizeof infoNow);
        if (info != want.infoAddress || std::memcmp(infoNow, want.info, sizeof infoNow) != 0)
            differ(l, 0, quoted(infoNow + 12, 16) + " for " + quoted(want.info + 12, 16));

        const void* extAddress = lib.call(13, host::u32(0)).PointerValue;
        host::ExtendedInfo ext;
        std::memcpy(&ext, extAddress, sizeof ext);
        // Pointer fields must keep their values, and non-null strings their contents as first
        // copied.
        if (extAddress != want.extAddress || ext.major != want.ext.major || ext.minor != want.ext.minor ||
            ext.description != want.ext.description || ext.about != want.ext.about ||
            ext.extendedDataSize != want.ext.extendedDataSize || ext.extendedData != want.ext.extendedData ||
            (ext.description && want.description != ext.description) || (ext.about && want.about != ext.about))
            differ(l, 13, "version " + std::to_string(ext.major) + "." + std::to_string(ext.minor));

        const uint32_t n = lib.callU(4, 0);
        if (n != want.numParams) differ(l, 4, std::to_string(n));
        // Only as many names as the first reading collected, at most 64.
        for (uint32_t i = 0; i < want.nameAddresses.size(); ++i) {
            const char* name = static_cast<const char*>(lib.call(5, host::u32(i)).PointerValue);
            if (name != want.nameAddresses[i] || std::memcmp(name, want.names[i].data(), 16) != 0)
                differ(l, 5, "parameter " + std::to_string(i));
            if (lib.callU(6, i) != want.defaults[i]) differ(l, 6, "parameter " + std::to_string(i));
        }
        for (size_t k = 0; k < std::size(kCapIndices); ++k)
            if (lib.callU(10, kCapIndices[k]) != want.caps[k]) differ(l, 10, "index " + std::to_string(kCapIndices[k]));
        // The same three indices readIdentity used, in the same order as want.types.
        const uint32_t typeIndices[] = {0u, want.numParams, 1000u};
        for (size_t k = 0; k < 3; ++k)
            if (lib.callU(15, typeIndices[k]) != want.types[k]) differ(l, 15, "index " + std::to_string(typeIndices[k]));
    }

    const std::vector<const host::PluginLibrary*>& libs_;
    const std::vector<std::string>& names_;
    const std::vector<Identity>& expected_;
    std::vector<Mismatch> mismatches_;
    uint64_t readings_ = 0;
};

// Lets every thread begin at once, so the scripts overlap from the start.
class StartGate {
public:
    // The predicate covers spurious wakeups and threads that arrive after the gate opened.
    void wait() {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [&] { return open_; });
    }
    void open() {
        {
            std::lock_guard<std::mutex> lock(m_);
            // Set under the lock so a waiter cannot test open_ between the store and the notify.
            open_ = true;
        }
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
};

TEST(ThreadStress, ConcurrentHostThreadsGiveTheBytesAndAnswersOfOneThread) {
    const std::vector<std::string> names = nymtest::allPluginNames();
    // The suite expects 22 plug-ins.
    ASSERT_EQ(names.size(), 22u);
    std::vector<const host::PluginLibrary*> libs;
    std::vector<Identity> identities;
    for (const std::string& name : names) {
        libs.push_back(&nymtest::plugin(name));
        ASSERT_TRUE(libs.back()->loaded()) << name;
        // The baseline is read on this thread before any other thread exists.
        identities.push_back(readIdentity(*libs.back()));
    }

    Rng rng(kSeed);
    std::vector<Script> scripts;
    // Made in plan order, from the one seeded rng.
    for (const ThreadPlan& plan : kPlans) scripts.push_back(makeScript(plan, names, rng));

    // Expected: every script alone, one after the other, on this thread.
    std::vector<std::vector<Event>> expected;
    // Every script alone, before the threads start, so the baseline sees no concurrency.
    for (const Script& s : scripts) expected.push_back(runScript(s));

    std::vector<std::vector<Event>> actual(scripts.size());
    std::vector<Reader> readers;
    // Two readers, each with its own counter and mismatch table, so neither needs a lock; readers
    // must not grow once threads hold references into it.
    for (int r = 0; r < 2; ++r) readers.emplace_back(libs, names, identities);
    std::atomic<bool> stop{false};
    std::atomic<uint32_t> cursor{0};
    StartGate gate;
    std::vector<std::thread> readerThreads, frameThreads;
    for (Reader& reader : readers)
        readerThreads.emplace_back([&] {
            gate.wait();
            reader.run(stop, cursor);
        });
    for (size_t t = 0; t < scripts.size(); ++t)
        frameThreads.emplace_back([&, t] {
            gate.wait();
            actual[t] = runScript(scripts[t]);
        });
    // Opened only after every thread is created, so all start together.
    gate.open();
    for (std::thread& th : frameThreads) th.join();
    // Set after the last frame thread finishes, so readers run through all the frame work; release
    // pairs with the acquire load in Reader::run.
    stop.store(true, std::memory_order_release);
    for (std::thread& th : readerThreads) th.join();

    for (size_t t = 0; t < scripts.size(); ++t) {
        SCOPED_TRACE("thread " + std::to_string(t) + ": " + scripts[t].what);
        // Sizes are checked first so the index loop cannot run past actual[t].
        ASSERT_EQ(actual[t].size(), expected[t].size());
        for (size_t i = 0; i < expected[t].size(); ++i) {
            const Event& e = expected[t][i];
            // The single-thread baseline itself must create every instance (1) and get answer 0
            // for every frame.
            if (e.what == 'i' || e.what == 'r') {
                EXPECT_EQ(e.value, e.what == 'i' ? 1u : 0u) << describe(scripts[t], e);
            }
            if (!(actual[t][i] == e)) {
                ADD_FAILURE() << describe(scripts[t], e) << " differs from the same calls on one thread";
                // Only the first difference per thread is reported, since later events usually
                // follow from it.
                break;
            }
        }
    }
    for (size_t r = 0; r < readers.size(); ++r) {
        SCOPED_TRACE("reader " + std::to_string(r) + ", " + std::to_string(readers[r].readings()) + " readings");
        // Each reader's report lists one line per plug-in and code that differed.
        for (const std::string& m : readers[r].report()) ADD_FAILURE() << m;
    }
}

}  // namespace
