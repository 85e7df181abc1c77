#pragma once
#include <cstdint>

#include "../../framework/kernel.h"

namespace fx {

// Fills a 256-entry channel table: each level pulled toward `centre` by a
// sine-shaped share of its distance (`pull` = 256 goes the whole way at a
// distance of 128), times the gain `gain`/256 about level 0 (`offset` is
// (128 x gain) >> 8), then clamped to 0..255 or, with `wrap`, cut to its low byte.
void buildSineExchangeLut(int32_t centre, int32_t gain, int32_t offset, double pull, bool wrap, uint8_t* table);

extern const ff::Kernel kSineExchangeKernel;

}  // namespace fx
