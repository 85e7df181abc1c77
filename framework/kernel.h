// The contract between the framework and an effect kernel.
//
// A kernel has two parts: `prepare` turns the clamped parameters into the
// frame's tables, and `rows` writes what a band of rows becomes. Tables are a
// function of the parameter values and the instance's format alone, so the
// framework keeps them from frame to frame and prepares them again only when
// a value has changed (a host playing video mostly sends the same values).
// The framework spreads the bands over threads and decides where a band's
// result goes (straight into the host's output, or into a small buffer that
// is mixed with the input while still in cache), so the kernel never knows
// how rows are scheduled or where they land.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

namespace ff {

struct PlugObject;

// One frame as a kernel sees it: the whole input frame.
struct FrameJob {
    const uint8_t* src;
    uint32_t width;
    uint32_t height;
    uint32_t bpp;  // bytes per pixel of input slot 0: 3 or 4
    size_t rowBytes() const { return size_t(width) * bpp; }
};

// Room for a kernel's tables, held in the instance record (fTables) and kept
// there while the parameter values stay the same.
constexpr size_t kMaxTablesBytes = 16 * 1024;

struct Kernel {
    // False when a row's result reads input rows other than its own: such a
    // kernel finishes every row before the mix writes any output, since the
    // output may be the input's own buffer.
    bool rowLocal;
    void (*prepare)(PlugObject& obj, const FrameJob& job, void* tables);
    // Writes rows y0..y1-1 to `out`, which points at row y0 of the
    // destination (rows packed, job.rowBytes() apart): every byte of every
    // pixel, byte 3 of a 4-byte pixel being the input's alpha. The
    // destination may be the input itself (in-place frames), so a kernel
    // reads a pixel before it writes it and never reads pixels it has
    // already written.
    void (*rows)(PlugObject& obj, const void* tables, const FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out);
    // True when the kernel keeps state from frame to frame (so its rows must
    // run even where the mix would show none of its result).
    bool keepsState;
};

namespace detail {
template <class K>
constexpr auto keepsState(int) -> decltype(K::kKeepsState) { return K::kKeepsState; }
template <class K>
constexpr bool keepsState(long) { return false; }
}  // namespace detail

// Builds the Kernel record of a kernel class K with
//   struct Tables { ... };   // trivially destructible, kept from frame to frame
//   static void prepare(const PlugObject&, const FrameJob&, Tables&);
//   static void rows(PlugObject&, const Tables&, const FrameJob&, uint32_t y0, uint32_t y1, uint8_t* out);
//   static constexpr bool kRowLocal = ...;  // see Kernel::rowLocal
//   static constexpr bool kKeepsState = ...; // optional, false when absent
// `prepare` may take a non-const PlugObject when it keeps state in the instance.
template <class K>
constexpr Kernel makeKernel() {
    using T = typename K::Tables;
    static_assert(sizeof(T) <= kMaxTablesBytes, "kernel tables too large for the instance record");
    static_assert(std::is_trivially_destructible<T>::value, "kernel tables must be plain data");
    static_assert(alignof(T) <= 64, "kernel tables are placed in a 64-byte aligned buffer");
    return Kernel{
        K::kRowLocal,
        [](PlugObject& obj, const FrameJob& job, void* tables) {
            K::prepare(obj, job, *::new (tables) T());
        },
        [](PlugObject& obj, const void* tables, const FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
            K::rows(obj, *static_cast<const T*>(tables), job, y0, y1, out);
        },
        detail::keepsState<K>(0),
    };
}

// Helpers every kernel family uses.

// A parameter value times a scale, formed in single precision and truncated.
inline int32_t scaled(float value, float scale) { return static_cast<int32_t>(value * scale); }

// BT.601 luma with weights in 1/16384 units, each term truncated on its own.
inline int32_t lumaOf(int32_t b, int32_t g, int32_t r) {
    return ((r * 4899) >> 14) + ((g * 9617) >> 14) + ((b * 1869) >> 14);
}

}  // namespace ff
