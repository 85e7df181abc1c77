#pragma once
#include "../../framework/kernel.h"

namespace fx {
// Variations 1 to 5 of the wave-colour family; the A records read the
// parameter layout of the alpha members.
extern const ff::Kernel kUndular1Kernel, kUndular1AKernel;
extern const ff::Kernel kUndular2Kernel, kUndular2AKernel;
extern const ff::Kernel kUndular3Kernel, kUndular3AKernel;
extern const ff::Kernel kUndular4Kernel, kUndular4AKernel;
extern const ff::Kernel kUndular5Kernel, kUndular5AKernel;
}  // namespace fx
