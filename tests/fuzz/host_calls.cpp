/*
 * Drives a plug-in library through its integer-coded host calls, choosing calls and arguments from
 * the bytes of a fuzz input, and aborts with a report whenever an answer breaks the calling
 * contract. readFacts first records the answers that hold for the whole library (parameter count
 * and defaults, parameter type, 22 capability answers, the identity records), and playCalls then
 * feeds the input to a Player, which reads one operation selector per step for at most 32 steps
 * over two instance slots. Each check names its call through context() so broken() can say what
 * was under way. Buffers handed to the plug-in carry guard bytes on both sides, poisoned under
 * AddressSanitizer and compared after each call.
 */
#include "host_calls.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports AddressSanitizer through __has_feature and GCC through __SANITIZE_ADDRESS__; a
// build may see both, and repeating an identical macro definition is allowed.
#define NYM_FUZZ_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define NYM_FUZZ_ASAN 1
#endif

#ifdef NYM_FUZZ_ASAN
#include <sanitizer/asan_interface.h>
#define NYM_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define NYM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
// Without AddressSanitizer the guard bytes are found only by checkGuards comparing them after a
// call, and forbid has no effect.
#define NYM_POISON(p, n) ((void)(p), (void)(n))
#define NYM_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace nymfuzz {

namespace {

using host::FFMixed;

constexpr uint32_t kFail = host::kFail;
// Frames larger than this are not handed over: executions stay fast, and the
// sizes that matter (rows shorter and longer than a vector or a chunk of
// pixels, one band of rows and several, empty frames) are all far below it.
// Instances of any size are made, and larger ones get frame lists only.
constexpr uint64_t kMaxFrameBytes = 64 * 1024;
// An instantiate request whose frame would exceed 1 GiB must be refused.
constexpr uint64_t kInstanceLimit = uint64_t(1) << 30;
// Accepted formats with width × height × 4 above 1 MiB are not created; see instantiate.
constexpr uint64_t kMaxInstanceBytes = 1024 * 1024;
constexpr int kMaxOperations = 32;
constexpr size_t kGuard = 32;

// Text of the call under way, set by context before each check and printed by broken; vsnprintf
// cuts longer text to 255 characters.
char gContext[256];
// Where broken writes; null means stderr.
std::FILE* gReport = nullptr;

// The flush before abort matters because abort need not flush stdio buffers, and the report would
// be lost with the process.
[[noreturn]] void broken(const char* fmt, ...) {
    std::FILE* out = gReport ? gReport : stderr;
    std::fprintf(out, "\nhost call check failed during %s:\n  ", gContext);
    va_list args;
    va_start(args, fmt);
    std::vfprintf(out, fmt, args);
    va_end(args);
    std::fprintf(out, "\n");
    std::fflush(out);
    std::abort();
}

// The do-while wrapper makes the macro one statement, so it works after an unbraced if as in
// instantiate; the message arguments are formatted only when the condition fails.
#define EXPECT(cond, ...)                  \
    do {                                   \
        if (!(cond)) broken(__VA_ARGS__);  \
    } while (0)

void context(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(gContext, sizeof gContext, fmt, args);
    va_end(args);
}

// The input, read from the front; past its end every byte reads 0.
class Bytes {
public:
    Bytes(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    bool empty() const { return n_ == 0; }
    // Reading past the end neither moves nor fails, so an operation started on the last bytes
    // still finishes, with every further choice taken as 0.
    uint8_t byte() {
        if (n_ == 0) return 0;
        --n_;
        return *p_++;
    }
    // Little-endian assembly: bytes 01 02 03 04 give 0x04030201; with only 0x7F left it gives
    // 0x0000007F.
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(byte()) << (8 * i);
        return v;
    }

private:
    const uint8_t* p_;
    size_t n_;
};

// The value is zero-extended from sizeof(FFMixed) bytes, so on a 32-bit build the upper half is
// always clear; FFMixed must not exceed 8 bytes.
uint64_t bitsOf(FFMixed m) {
    uint64_t v = 0;
    std::memcpy(&v, &m, sizeof m);
    return v;
}

// An integer argument with garbage in the upper half of a 64-bit argument,
// which the plug-in must not read.
FFMixed integerArg(uint32_t low, uint32_t garbage) {
    FFMixed m;
    uint64_t v = low;
    // Example: low 6 with garbage 0xDEADBEEF gives the 64-bit value 0xDEADBEEF00000006; with a
    // 4-byte FFMixed the garbage is dropped.
    if (sizeof(FFMixed) == 8) v |= uint64_t(garbage) << 32;
    std::memcpy(&m, &v, sizeof m);
    return m;
}

// An integer answer: the whole pointer-sized value, upper half clear.
uint32_t integerAnswer(FFMixed r, const char* what) {
    // Any upper bit aborts the run even when the low half is the expected answer.
    const uint64_t v = bitsOf(r);
    EXPECT((v >> 32) == 0, "%s answered 0x%llx: integer answers leave the upper half clear", what,
           (unsigned long long)v);
    return uint32_t(v);
}

void expectFail(FFMixed r, const char* what) {
    EXPECT(integerAnswer(r, what) == kFail, "%s answered 0x%x instead of -1", what, r.UIntValue);
}

void expectSuccess(FFMixed r, const char* what) {
    EXPECT(integerAnswer(r, what) == 0, "%s answered 0x%x instead of 0", what, r.UIntValue);
}

// A buffer with poisoned guard bytes on both sides: under AddressSanitizer
// any read or write of them stops the run at once, and without it a write is
// seen when the guards are checked after the call.
class Buffer {
public:
    // Layout: kGuard guard bytes, n data bytes, kGuard guard bytes. The guards are written before
    // they are poisoned, since writing poisoned memory would itself stop the run; n may be 0,
    // leaving the two guards adjacent.
    explicit Buffer(size_t n) : n_(n), block_(new uint8_t[n + 2 * kGuard]) {
        for (size_t i = 0; i < kGuard; ++i) block_[i] = block_[kGuard + n_ + i] = guardByte(i);
        NYM_POISON(block_.get(), kGuard);
        NYM_POISON(data() + n_, kGuard);
    }
    // Unpoisoning the whole block, data included after forbid, hands the memory back to the
    // allocator unpoisoned.
    ~Buffer() { NYM_UNPOISON(block_.get(), n_ + 2 * kGuard); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    uint8_t* data() { return block_.get() + kGuard; }
    size_t size() const { return n_; }

    // Deterministic per seed: the state is derived from the seed, stepped by three xorshift steps
    // per byte, and each byte takes state bits 7 to 14.
    void fill(uint32_t seed) {
        uint32_t s = seed * 2654435761u + 0x9E3779B9u;
        for (size_t i = 0; i < n_; ++i) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            data()[i] = uint8_t(s >> 7);
        }
    }
    void fillWith(uint8_t v) { std::memset(data(), v, n_); }
    std::vector<uint8_t> bytes() { return std::vector<uint8_t>(data(), data() + n_); }
    // The size must match too; an empty buffer equals only an empty vector and skips memcmp.
    bool holds(const std::vector<uint8_t>& v) {
        return v.size() == n_ && (n_ == 0 || std::memcmp(data(), v.data(), n_) == 0);
    }
    // The vector must not be longer than the buffer.
    void copyFrom(const std::vector<uint8_t>& v) {
        if (!v.empty()) std::memcpy(data(), v.data(), v.size());
    }

    // A buffer that the plug-in must never read nor write.
    void forbid() { NYM_POISON(data(), n_); }

    // The guards are unpoisoned so this code may read them, then poisoned again so later touches
    // are still caught; the front guard is reported by distance from the data, 1 being the byte
    // just before it.
    void checkGuards(const char* name) {
        NYM_UNPOISON(block_.get(), kGuard);
        NYM_UNPOISON(data() + n_, kGuard);
        for (size_t i = 0; i < kGuard; ++i) {
            EXPECT(block_[i] == guardByte(i), "%s: guard byte %zu before the buffer was overwritten", name,
                   kGuard - i);
            EXPECT(block_[kGuard + n_ + i] == guardByte(i), "%s: guard byte %zu after the buffer (%zu bytes) was overwritten",
                   name, i, n_);
        }
        NYM_POISON(block_.get(), kGuard);
        NYM_POISON(data() + n_, kGuard);
    }

private:
    static uint8_t guardByte(size_t i) { return uint8_t(0xA5 ^ (i * 29)); }
    size_t n_;
    std::unique_ptr<uint8_t[]> block_;
};

// Byte snapshots of a caller's record, padding included, used to prove that a call left the record
// untouched.
template <class T>
std::vector<uint8_t> bytesOf(const T& t) {
    std::vector<uint8_t> v(sizeof t);
    std::memcpy(v.data(), &t, sizeof t);
    return v;
}
template <class T>
bool same(const T& t, const std::vector<uint8_t>& v) {
    return std::memcmp(&t, v.data(), sizeof t) == 0;
}

// A null id marks an empty slot. Bit depth 2 means 4 bytes per pixel and any other depth 3;
// frameBytes multiplies in 64 bits, so absurd sizes cannot wrap.
struct Instance {
    void* id = nullptr;
    uint32_t width = 0, height = 0, bitDepth = 0;
    uint32_t bpp() const { return bitDepth == 2 ? 4 : 3; }
    uint64_t frameBytes() const { return uint64_t(width) * height * bpp(); }
    // Frames are handed only to instances of a size we allocate cheaply.
    bool takesFrames() const { return id && frameBytes() <= kMaxFrameBytes; }
};

// Parameter values as raw float bits: NaNs of both kinds and signs,
// infinities, denormals, negatives, huge values, the edges of [0,1], values
// inside it, and anything at all.
uint32_t floatBits(Bytes& b) {
    static const uint32_t kSpecial[] = {
        0x7FC00000u, 0xFFC00000u, 0x7F800001u, 0xFF800001u, 0x7FBFFFFFu, 0x7F800000u,
        0xFF800000u, 0x00000001u, 0x807FFFFFu, 0x80000000u, 0x7F7FFFFFu, 0xFF7FFFFFu,
        0xBF800000u, 0x3F800001u, 0x3F800000u, 0x3F000000u, 0x3F7FFFFFu, 0x00000000u,
    };
    constexpr uint32_t n = sizeof kSpecial / sizeof kSpecial[0];
    // With 18 specials there are 24 choices: 18 pick a special, 4 give byte/255 in [0,1], 2 give
    // arbitrary bits. Example: selector byte 20 gives 20, then byte 51 gives 0.2f.
    const uint32_t sel = b.byte() % (n + 6);
    if (sel < n) return kSpecial[sel];
    if (sel < n + 4) return host::bitsOf(float(b.byte()) / 255.0f);
    return b.u32();
}

// Parameter or capability indices: mostly in range, else just past it or anywhere.
uint32_t paramIndex(Bytes& b, uint32_t count) {
    // Five of eight selectors give an index in range, except when count is 0, where the raw byte
    // is always out of range; the rest give count to count+3, the top two values, or any.
    const uint8_t sel = b.byte() % 8;
    if (sel < 5) return count ? b.byte() % count : b.byte();
    if (sel == 5) return count + b.byte() % 4;
    if (sel == 6) return 0xFFFFFFFFu - b.byte() % 2;
    return b.u32();
}

void frameSize(Bytes& b, uint32_t& w, uint32_t& h) {
    // Sizes a host should never send: overflowing 32-bit products, just past
    // the limit, empty in one direction and endless in the other.
    static const uint32_t kAbsurd[][2] = {
        {0xFFFFFFFFu, 0xFFFFFFFFu}, {0x10000u, 0x10000u},  {0x80000000u, 2},      {46341, 46341},
        {16384, 16385},             {1, 1u << 16},         {(1u << 28) + 1, 1},   {1, 0xFFFFFFFFu},
        {0, 0xFFFFFFFFu},           {0xFFFFFFFFu, 0},      {0x40000000u, 4},      {0x55555556u, 3},
        {300, 200},                 {1u << 16, 1},         {0x7FFFFFFFu, 1},      {3, 0x2AAAAAABu},
    };
    // Five of eight selectors give small sizes, 0 to 39 by 0 to 11, zeros included; 7 gives rows
    // of 64 to 127 pixels, 1 or 2 high.
    const uint8_t sel = b.byte() % 8;
    if (sel == 5) {
        const auto& s = kAbsurd[b.byte() % (sizeof kAbsurd / sizeof kAbsurd[0])];
        w = s[0];
        h = s[1];
    } else if (sel == 6) {
        w = b.u32();
        h = b.u32();
    } else if (sel == 7) {
        w = 64 + b.byte() % 64;
        h = 1 + b.byte() % 2;
    } else {
        w = b.byte() % 40;
        h = b.byte() % 12;
    }
}

// Plays fuzz bytes as host calls on two instance slots, checking every answer against the contract
// and the recorded facts.
class Player {
public:
    // The facts and the byte reader are held by reference and must outlive the Player.
    Player(const PluginFacts& facts, Bytes& b) : f_(facts), lib_(*facts.lib), b_(b) {}
    // Instances still open are released with the same success check, so the destructor may abort
    // too.
    ~Player() {
        for (Instance& in : inst_) destroy(in);
    }

    void run() {
        // At most 32 operations, and none once the input is used up.
        for (int op = 0; op < kMaxOperations && !b_.empty(); ++op) {
            switch (b_.byte() % 8) {
                case 0: instantiate(); break;
                case 1: deInstantiate(); break;
                case 2: setParameter(); break;
                case 3: query(); break;
                case 4: processFrame(); break;
                case 5: processFrameCopy(); break;
                case 6: processFrameList(); break;
                case 7: compareEntryPoints(); break;
            }
        }
    }

private:
    // The low bit of one byte chooses the slot, so operations on the two slots interleave in any
    // order.
    Instance& pick() { return inst_[b_.byte() & 1]; }

    FFMixed call(uint32_t code, FFMixed input, void* instance) { return lib_.call(code, input, instance); }

    // Code 11 gets a pointer to the request, which must come back unchanged. A null answer aborts;
    // the kFail bits mean refusal and give nullptr; anything else is taken as the instance.
    void* create(uint32_t w, uint32_t h, uint32_t depth, uint32_t orientation) {
        host::VideoInfo vi{w, h, depth, orientation};
        const auto before = bytesOf(vi);
        const FFMixed r = call(11, host::ptr(&vi), nullptr);
        EXPECT(same(vi, before), "instantiate changed the caller's VideoInfoStruct");
        const uint64_t v = bitsOf(r);
        EXPECT(v != 0, "instantiate answered a null instance");
        return v == kFail ? nullptr : r.PointerValue;
    }

    // The slot is reset after the call, so an instance is never released twice; an empty slot is
    // left alone.
    void destroy(Instance& in) {
        if (!in.id) return;
        context("deInstantiate of a %ux%u instance of bit depth %u", in.width, in.height, in.bitDepth);
        expectSuccess(call(12, integerArg(0, 0xDEADBEEF), in.id), "deInstantiate");
        in = Instance{};
    }

    void instantiate() {
        Instance& in = pick();
        // Any instance already in the chosen slot is released before the new one is requested.
        destroy(in);
        uint32_t w, h;
        frameSize(b_, w, h);
        // Depths 1 and 2 each appear twice to favour acceptable formats; selector 7 takes four
        // more bytes instead.
        static const uint32_t kDepths[] = {0, 1, 2, 3, 0xFFFFFFFFu, 1, 2};
        const uint8_t d = b_.byte() % 8;
        const uint32_t depth = d < 7 ? kDepths[d] : b_.u32();
        const uint32_t orientation = b_.byte();
        const bool badDepth = depth != 1 && depth != 2;
        const uint64_t bytes = uint64_t(w) * h * (depth == 2 ? 4 : 3);
        // Formats an instance takes are only made up to a modest size: every
        // larger one costs its allocation and release and shows nothing new.
        if (!badDepth && uint64_t(w) * h * 4 > kMaxInstanceBytes && bytes <= kInstanceLimit) return;
        context("instantiate %ux%u, bit depth %u, orientation %u", w, h, depth, orientation);
        void* id = create(w, h, depth, orientation);
        if (badDepth || bytes > kInstanceLimit) EXPECT(!id, "an instance was created for a format it cannot take");
        // Between the two bounds either answer is accepted. The bound includes empty sizes: 0×11
        // at depth 1 must be accepted.
        if (!badDepth && uint64_t(w) * h * 4 <= kMaxFrameBytes) EXPECT(id, "a small instance was refused");
        if (id) in = Instance{id, w, h, depth};
    }

    void deInstantiate() {
        Instance& in = pick();
        if (in.id) {
            destroy(in);
        } else {
            context("deInstantiate of no instance");
            // With no instance, code 12 must refuse whatever its input.
            expectFail(call(12, integerArg(0, b_.u32()), nullptr), "deInstantiate(null)");
        }
    }

    void setParameter() {
        Instance& in = pick();
        const uint32_t i = paramIndex(b_, f_.numParams);
        const uint32_t bits = floatBits(b_);
        const uint32_t garbage = b_.u32();
        context("setParameter %u to bits 0x%08x (upper half 0x%08x)", i, bits, garbage);
        host::SetParameter sp;
        // Zeroing first gives the padding fixed bytes, so the snapshot compares only what the call
        // might have written.
        std::memset(&sp, 0, sizeof sp);
        sp.index = i;
        sp.value = integerArg(bits, garbage);
        const auto before = bytesOf(sp);
        const FFMixed r = call(8, host::ptr(&sp), in.id);
        EXPECT(same(sp, before), "setParameter changed the caller's SetParameterStruct");
        // Refusal is required without an instance or with an index at or past the count.
        if (!in.id || i >= f_.numParams) {
            expectFail(r, "setParameter");
            return;
        }
        expectSuccess(r, "setParameter");
        // The value must come back bit for bit, NaN payloads and values outside [0,1] included,
        // and getParameter must ignore the garbage upper half.
        const uint32_t got = integerAnswer(call(9, integerArg(i, garbage), in.id), "getParameter");
        EXPECT(got == bits, "getParameter %u answered 0x%08x after setting 0x%08x", i, got, bits);
    }

    void query() {
        Instance& in = pick();
        // Fourteen choices: 0 to 5 index queries, then identity records, codes 1 and 2, the
        // parameter count, calls without an instance, a null instantiate, and unknown codes.
        const uint8_t sel = b_.byte() % 14;
        const uint32_t garbage = b_.u32();
        static const uint32_t kIndexCodes[] = {5, 6, 7, 9, 10, 15};
        if (sel < 6) {
            const uint32_t code = kIndexCodes[sel];
            // Code 10 is checked against the 22 capability answers recorded by readFacts, so its
            // indices range over 22 instead of the parameter count.
            const uint32_t i = paramIndex(b_, code == 10 ? 22 : f_.numParams);
            context("code %u, index %u (upper half 0x%08x), %s instance", code, i, garbage, in.id ? "an" : "no");
            indexQuery(code, i, garbage, in.id);
            return;
        }
        switch (sel) {
            case 6: {
                context("getInfo");
                const FFMixed r = call(0, integerArg(b_.u32(), garbage), in.id);
                // The identity record must be the very pointer readFacts saw, with its bytes
                // unchanged since.
                EXPECT(r.PointerValue == f_.info && std::memcmp(f_.info, f_.infoBytes, sizeof f_.infoBytes) == 0,
                       "getInfo answered another record or another content");
                break;
            }
            case 7: {
                context("getExtendedInfo");
                const FFMixed r = call(13, integerArg(b_.u32(), garbage), in.id);
                EXPECT(r.PointerValue == f_.extendedInfo &&
                           std::memcmp(f_.extendedInfo, f_.extendedInfoBytes, sizeof f_.extendedInfoBytes) == 0,
                       "getExtendedInfo answered another record or another content");
                break;
            }
            case 8:
            case 9: {
                const uint32_t code = sel == 8 ? 1 : 2;
                context("code %u", code);
                // Codes 1 and 2 must answer 0 whether or not the slot holds an instance.
                expectSuccess(call(code, integerArg(b_.u32(), garbage), in.id), "initialise/deInitialise");
                break;
            }
            case 10: {
                context("getNumParameters");
                EXPECT(integerAnswer(call(4, integerArg(b_.u32(), garbage), in.id), "getNumParameters") ==
                           f_.numParams,
                       "getNumParameters changed its answer");
                break;
            }
            case 11: {
                // Codes that need an instance refuse none without reading their input.
                static const uint32_t kCodes[] = {3, 7, 8, 9, 12, 14, 16};
                const uint32_t code = kCodes[b_.byte() % 7];
                context("code %u without an instance", code);
                // The input is forced nonzero, so a refusal cannot come from a null check of the
                // input.
                expectFail(call(code, integerArg(b_.u32() | 1, garbage), nullptr), "a code without its instance");
                break;
            }
            case 12: {
                context("instantiate with no VideoInfoStruct");
                expectFail(call(11, host::ptr(nullptr), nullptr), "instantiate(null)");
                break;
            }
            default: {
                static const uint32_t kCodes[] = {17, 18, 1000, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
                const uint8_t c = b_.byte() % 8;
                uint32_t code = c < 6 ? kCodes[c] : b_.u32();
                // Codes 0 to 16 are shifted past 16, so every code sent here is unknown; one byte
                // decides whether an instance goes with it.
                if (code <= 16) code += 17;
                context("unknown code %u", code);
                expectFail(call(code, integerArg(b_.u32(), garbage), b_.byte() & 1 ? in.id : nullptr), "unknown code");
                break;
            }
        }
    }

    // The call is made before the expectations are chosen. Names and defaults need no instance;
    // display and value need one. A name or display text must be non-null with a NUL among its
    // first 16 bytes; capability indices from 22 up must answer 0.
    void indexQuery(uint32_t code, uint32_t i, uint32_t garbage, void* id) {
        const FFMixed r = call(code, integerArg(i, garbage), id);
        const bool inRange = i < f_.numParams;
        switch (code) {
            case 5:
                if (!inRange) return expectFail(r, "getParameterName");
                EXPECT(r.PointerValue && strnlen(static_cast<const char*>(r.PointerValue), 16) < 16,
                       "getParameterName: no name of at most 15 characters");
                return;
            case 6:
                if (!inRange) return expectFail(r, "getParameterDefault");
                EXPECT(integerAnswer(r, "getParameterDefault") == f_.defaults[i], "getParameterDefault changed");
                return;
            case 7:
                if (!id || !inRange) return expectFail(r, "getParameterDisplay");
                EXPECT(r.PointerValue && strnlen(static_cast<const char*>(r.PointerValue), 16) < 16,
                       "getParameterDisplay: no text of at most 15 characters");
                return;
            case 9:
                if (!id || !inRange) return expectFail(r, "getParameter");
                // Only the upper half is checked here; the value itself is checked after each
                // setParameter.
                integerAnswer(r, "getParameter");
                return;
            case 10:
                EXPECT(integerAnswer(r, "getPluginCaps") == (i < 22 ? f_.caps[i] : 0u),
                       "getPluginCaps answered %u", r.UIntValue);
                return;
            case 15:
                EXPECT(integerAnswer(r, "getParameterType") == f_.parameterType, "getParameterType changed");
                return;
        }
    }

    void processFrame() {
        Instance& in = pick();
        // The seed is read even when no frame is sent, so the operation always takes four bytes.
        const uint32_t seed = b_.u32();
        if (!in.takesFrames()) return;
        context("processFrame on a %ux%u instance of bit depth %u", in.width, in.height, in.bitDepth);
        // One seed in 16 sends a null frame, which must be refused.
        if ((seed & 15) == 0) {
            expectFail(call(3, host::ptr(nullptr), in.id), "processFrame(null)");
            return;
        }
        // The buffer is exactly one frame, so a read or write one byte outside lands on a guard.
        Buffer frame(size_t(in.frameBytes()));
        frame.fill(seed);
        expectSuccess(call(3, host::ptr(frame.data()), in.id), "processFrame");
        frame.checkGuards("processFrame's frame");
    }

    void processFrameCopy() {
        Instance& in = pick();
        const uint8_t sel = b_.byte();
        const uint32_t seed = b_.u32();
        if (!in.takesFrames()) return;
        // The low three bits choose the count; 0 must be refused, and counts above 1, even
        // 0xFFFFFFFF, must be accepted.
        static const uint32_t kCounts[] = {1, 1, 1, 1, 2, 0, 16, 0xFFFFFFFFu};
        const uint32_t count = kCounts[sel & 7];
        const uint32_t variant = (sel >> 3) & 7;  // 0-3 plain, 4-6 one null address, 7 output = input
        context("processFrameCopy on a %ux%u instance of bit depth %u, %u input frames, variant %u", in.width,
                in.height, in.bitDepth, count, variant);
        const size_t n = size_t(in.frameBytes());
        Buffer input(n), second(n), output(n);
        input.fill(seed);
        // The inverted seed gives the output other bytes than the input.
        output.fill(~seed);
        second.forbid();  // further input frames are never read
        void* frames[2] = {variant == 5 ? nullptr : input.data(), second.data()};
        host::ProcessFrameCopy pfc{count, variant == 4 ? nullptr : frames,
                                   variant == 6 ? nullptr : variant == 7 ? input.data() : output.data()};
        const auto pfcBefore = bytesOf(pfc), framesBefore = bytesOf(frames);
        const auto inputBefore = input.bytes(), outputBefore = output.bytes();
        const FFMixed r = call(14, host::ptr(&pfc), in.id);
        EXPECT(same(pfc, pfcBefore) && same(frames, framesBefore),
               "processFrameCopy changed the caller's ProcessFrameCopyStruct or its array");
        input.checkGuards("processFrameCopy's input");
        output.checkGuards("processFrameCopy's output");
        // A refusal must leave both buffers as they were.
        if (count == 0 || (variant >= 4 && variant <= 6)) {
            expectFail(r, "processFrameCopy");
            EXPECT(input.holds(inputBefore) && output.holds(outputBefore), "a refused processFrameCopy wrote");
            return;
        }
        expectSuccess(r, "processFrameCopy");
        if (variant != 7) EXPECT(input.holds(inputBefore), "processFrameCopy changed its input frame");
    }

    // A slot's declaration: mostly the instance's own, else one field off.
    void declare(const Instance& in, host::FrameSlot& slot) {
        slot.width = in.width;
        slot.height = in.height;
        slot.bytesPerPixel = in.bpp();
        // Five of eight selectors keep the instance's own values. Selector 5 changes width and 6
        // height by how%6, for example 40 doubled to 80; selector 7 sets the pixel size from a
        // table, which may still match.
        const uint8_t sel = b_.byte() % 8;
        if (sel < 5) return;
        static const uint32_t kPixelSizes[] = {3, 4, 0, 1, 2, 8, 0xFFFFFFFFu, 7};
        const uint8_t how = b_.byte();
        uint32_t& field = sel == 5 ? slot.width : slot.height;
        switch (sel == 7 ? 8 : how % 6) {
            case 0: field += 1; break;
            case 1: field -= 1; break;
            case 2: field = 0; break;
            case 3: field *= 2; break;
            case 4: field = 0xFFFFFFFFu; break;
            case 5: field = b_.u32(); break;
            default: slot.bytesPerPixel = kPixelSizes[how % 8]; break;
        }
    }

    static bool matches(const Instance& in, const host::FrameSlot& s) {
        return s.width == in.width && s.height == in.height && s.bytesPerPixel == in.bpp();
    }

    // Zero when any field is zero; a product beyond 64 bits saturates to UINT64_MAX, so a
    // declaration too big can never look small.
    static uint64_t declaredBytes(const host::FrameSlot& s) {
        const uint64_t wh = uint64_t(s.width) * s.height;
        return wh && s.bytesPerPixel && wh > UINT64_MAX / s.bytesPerPixel ? UINT64_MAX : wh * s.bytesPerPixel;
    }

    // A caller's frame list (code 16) with fuzzed counts, slots, declarations
    // and buffers sized by what their slot declares. The contract: only a
    // list with 1 to 16 inputs and outputs whose slot 0 on both sides exists,
    // has a buffer and declares the instance's own width, height and pixel
    // size is processed; any other is refused with -1 and nothing written.
    void processFrameList() {
        Instance& in = pick();
        const uint8_t countSel = b_.byte();
        const uint8_t flags = b_.byte();
        // One time in four a byte chooses nulls: bit 1 for input slot 0, 2 for output slot 0, 4
        // for the input buffer, 8 for the output buffer.
        const uint8_t nulls = b_.byte() % 4 == 0 ? b_.byte() : 0;
        const uint32_t seed = b_.u32();
        if (!in.id) {
            context("frame list without an instance");
            expectFail(call(16, integerArg(seed | 1, 0), nullptr), "frame list without an instance");
            return;
        }
        // Counts 0, 17 and above must be refused; 2, 15 and 16 are valid even though only slot 0
        // is filled unless otherSlots is set.
        static const uint32_t kCounts[] = {1, 1, 1, 1, 0, 2, 16, 17, 0xFFFFFFFFu, 0x80000001u, 15, 1};
        const uint32_t numInputs = kCounts[countSel % 12];
        // The output count uses countSel/12, which is 0 to 21, again reduced modulo 12.
        const uint32_t numOutputs = kCounts[(countSel / 12) % 12];

        host::FrameSlot inSlot{1001, 0, nullptr, 0, 0, nullptr, 0, 0}, outSlot = inSlot;
        declare(in, inSlot);
        declare(in, outSlot);
        const bool sharedSlot = flags & 1;         // one slot record for input 0 and output 0
        const bool sharedBuffer = flags & 2;       // in place: output 0's buffer is input 0's
        const bool otherSlots = flags & 4;         // slots 1 to 15 hold frames too
        // The validity rule below ignores pData2, format and reserved1, so a list with these
        // fields set must be processed like any other.
        if (flags & 8) inSlot.pData2 = reinterpret_cast<uint8_t*>(uintptr_t(0xBAD0));
        if (flags & 16) inSlot.format = b_.u32();
        if (flags & 32) outSlot.reserved1 = b_.u32();

        // A slot's buffer holds what the slot declares; a declaration too big
        // to allocate gets a small buffer and must be refused before anything
        // reads it. A list matching an instance too big for us is not sent.
        auto bufferFor = [](const host::FrameSlot& s) -> size_t {
            const uint64_t n = declaredBytes(s);
            return n <= kMaxFrameBytes ? size_t(n) : 64;
        };
        // Example: on an accepted 300×200 depth 1 instance a matching slot declares 180000 bytes,
        // above 64 KiB, so the list is skipped.
        if ((matches(in, inSlot) && declaredBytes(inSlot) > kMaxFrameBytes) ||
            (matches(in, outSlot) && declaredBytes(outSlot) > kMaxFrameBytes))
            return;
        Buffer inBuf(bufferFor(inSlot)), outBuf(bufferFor(outSlot));
        inBuf.fill(seed);
        outBuf.fill(seed ^ 0x5A5A5A5Au);
        // A shared buffer counts as in place only when both slots get buffers of one size.
        const bool inPlace = sharedSlot || (sharedBuffer && bufferFor(inSlot) == bufferFor(outSlot));
        inSlot.pData = nulls & 4 ? nullptr : inBuf.data();
        // With a shared slot, outSlot is not in the list and outDecl reads from inSlot.
        if (!sharedSlot) outSlot.pData = nulls & 8 ? nullptr : inPlace ? inBuf.data() : outBuf.data();
        const host::FrameSlot& outDecl = sharedSlot ? inSlot : outSlot;
        host::FrameSlot* in0 = nulls & 1 ? nullptr : &inSlot;
        host::FrameSlot* out0 = nulls & 2 ? nullptr : sharedSlot ? &inSlot : &outSlot;

        // Frames in the other slots are never read.
        Buffer forbidden(64);
        forbidden.forbid();
        // Thirty records: entries 0 to 14 fill input slots 1 to 15, entries 15 to 29 output slots
        // 1 to 15; each declares 4×4 over the same forbidden 64 bytes.
        host::FrameSlot others[30];
        for (host::FrameSlot& s : others) s = host::FrameSlot{1001, in.bpp(), forbidden.data(), 4, 4, nullptr, 0, 0};
        host::MultiFrameList list;
        // Zeroing leaves unused slot pointers null and the padding fixed for the snapshot.
        std::memset(&list, 0, sizeof list);
        list.numInputs = numInputs;
        list.numOutputs = numOutputs;
        list.pInputs[0] = in0;
        list.pOutputs[0] = out0;
        if (otherSlots) {
            for (int i = 1; i < 16; ++i) {
                list.pInputs[i] = &others[i - 1];
                list.pOutputs[i] = &others[14 + i];
            }
        }

        // The contract stated above, computed from what was actually sent.
        const bool valid = numInputs >= 1 && numInputs <= 16 && numOutputs >= 1 && numOutputs <= 16 && in0 &&
                           out0 && inSlot.pData && outDecl.pData && matches(in, inSlot) && matches(in, outDecl);
        context("frame list on a %ux%u instance of bit depth %u: %u inputs, %u outputs, slot 0 %s/%s, "
                "input declares %ux%u x%u%s, output declares %ux%u x%u%s%s%s",
                in.width, in.height, in.bitDepth, numInputs, numOutputs, in0 ? "set" : "null", out0 ? "set" : "null",
                inSlot.width, inSlot.height, inSlot.bytesPerPixel, inSlot.pData ? "" : " (no buffer)", outDecl.width,
                outDecl.height, outDecl.bytesPerPixel, outDecl.pData ? "" : " (no buffer)",
                sharedSlot ? ", one slot for both" : "", inPlace ? ", in place" : "");

        const auto listBefore = bytesOf(list), inSlotBefore = bytesOf(inSlot), outSlotBefore = bytesOf(outSlot),
                   othersBefore = bytesOf(others);
        const auto inBefore = inBuf.bytes(), outBefore = outBuf.bytes();
        const FFMixed r = call(16, host::ptr(&list), in.id);
        EXPECT(same(list, listBefore) && same(inSlot, inSlotBefore) && same(outSlot, outSlotBefore) &&
                   same(others, othersBefore),
               "the plug-in changed the caller's frame list or one of its slots");
        // Guards are checked for every list, so an out-of-bounds touch is caught even on a refused
        // one.
        inBuf.checkGuards("input slot 0's buffer");
        outBuf.checkGuards("output slot 0's buffer");
        if (!valid) {
            expectFail(r, "a malformed frame list");
            EXPECT(inBuf.holds(inBefore) && outBuf.holds(outBefore), "a refused frame list had its buffers written");
            return;
        }
        expectSuccess(r, "a well-formed frame list");
        // Only an in-place list may change its input buffer.
        if (!inPlace) EXPECT(inBuf.holds(inBefore), "a frame list's input frame was written");
    }

    // The same frame through codes 3, 14 and 16 (from input to output and in
    // place), each on a new instance of the same format with the same
    // parameter bits, gives the same bytes.
    void compareEntryPoints() {
        Instance& in = pick();
        const uint32_t seed = b_.u32();
        if (!in.takesFrames()) return;
        context("codes 3, 14 and 16 compared on %ux%u instances of bit depth %u", in.width, in.height, in.bitDepth);
        // Four new instances of the picked format, one per way of handing over the frame.
        Instance fresh[4];
        for (Instance& x : fresh) {
            x = Instance{create(in.width, in.height, in.bitDepth, 0), in.width, in.height, in.bitDepth};
            EXPECT(x.id, "a second instance of an accepted format was refused");
        }
        // Every parameter's bits are copied from the picked instance, values outside [0,1]
        // included, so the four start alike.
        for (uint32_t i = 0; i < f_.numParams; ++i) {
            const uint32_t bits = integerAnswer(call(9, integerArg(i, 0), in.id), "getParameter");
            for (Instance& x : fresh) {
                host::SetParameter sp{i, integerArg(bits, 0)};
                expectSuccess(call(8, host::ptr(&sp), x.id), "setParameter");
            }
        }
        const size_t n = size_t(in.frameBytes());
        Buffer source(n);
        source.fill(seed);
        const auto sourceBytes = source.bytes();

        Buffer inPlace3(n);
        inPlace3.copyFrom(sourceBytes);
        // The in-place result of code 3 is the reference the others must equal.
        expectSuccess(call(3, host::ptr(inPlace3.data()), fresh[0].id), "processFrame");

        Buffer copyOut(n);
        // Outputs are prefilled with different bytes, so an output left unwritten shows as a
        // mismatch unless the result happens to equal the fill.
        copyOut.fillWith(0x5A);
        void* frames[1] = {source.data()};
        host::ProcessFrameCopy pfc{1, frames, copyOut.data()};
        expectSuccess(call(14, host::ptr(&pfc), fresh[1].id), "processFrameCopy");

        Buffer listOut(n);
        listOut.fillWith(0xC3);
        host::FrameSlot inSlot{1001, in.bpp(), source.data(), in.width, in.height, nullptr, 0, 0};
        host::FrameSlot outSlot{1001, in.bpp(), listOut.data(), in.width, in.height, nullptr, 0, 0};
        host::MultiFrameList list{1, {&inSlot}, 1, {&outSlot}};
        expectSuccess(call(16, host::ptr(&list), fresh[2].id), "a frame list");

        Buffer shared(n);
        shared.copyFrom(sourceBytes);
        host::FrameSlot sharedSlot{1001, in.bpp(), shared.data(), in.width, in.height, nullptr, 0, 0};
        host::MultiFrameList sharedList{1, {&sharedSlot}, 1, {&sharedSlot}};
        expectSuccess(call(16, host::ptr(&sharedList), fresh[3].id), "an in-place frame list");

        // All guards are checked before any bytes are compared.
        for (Buffer* b : {&source, &inPlace3, &copyOut, &listOut, &shared}) b->checkGuards("a compared frame");
        EXPECT(source.holds(sourceBytes), "the input frame was written");
        const auto want = inPlace3.bytes();
        EXPECT(copyOut.holds(want), "processFrameCopy gave other bytes than processFrame");
        EXPECT(listOut.holds(want), "a frame list gave other bytes than processFrame");
        EXPECT(shared.holds(want), "an in-place frame list gave other bytes than processFrame");
        // The picked instance is kept; only the four new ones are released.
        for (Instance& x : fresh) destroy(x);
    }

    const PluginFacts& f_;
    const host::PluginLibrary& lib_;
    Bytes& b_;
    // The two slots that pick chooses between.
    Instance inst_[2];
};

}  // namespace

void reportTo(std::FILE* stream) { gReport = stream; }

// Must run before playCalls, and lib must outlive the facts. A parameter count larger than the
// defaults array fails, as do missing identity records; the records' bytes are copied so later
// answers can be compared with them.
bool readFacts(const host::PluginLibrary& lib, PluginFacts& facts) {
    facts.lib = &lib;
    facts.numParams = lib.callU(4, 0);
    if (facts.numParams > sizeof facts.defaults / sizeof facts.defaults[0]) {
        std::fprintf(stderr, "%s: %u parameters\n", lib.path().c_str(), facts.numParams);
        return false;
    }
    for (uint32_t i = 0; i < facts.numParams; ++i) facts.defaults[i] = lib.callU(6, i);
    facts.parameterType = lib.callU(15, 0);
    for (uint32_t i = 0; i < 22; ++i) facts.caps[i] = lib.caps(i);
    facts.info = lib.info();
    facts.extendedInfo = lib.extendedInfo();
    if (!facts.info || !facts.extendedInfo) {
        std::fprintf(stderr, "%s: no identity records\n", lib.path().c_str());
        return false;
    }
    std::memcpy(facts.infoBytes, facts.info, sizeof facts.infoBytes);
    std::memcpy(facts.extendedInfoBytes, facts.extendedInfo, sizeof facts.extendedInfoBytes);
    return true;
}

// The Player is a temporary, so its destructor releases any instance still open before playCalls
// returns.
void playCalls(const PluginFacts& facts, const uint8_t* data, size_t size) {
    Bytes b(data, size);
    Player(facts, b).run();
}

}  // namespace nymfuzz
