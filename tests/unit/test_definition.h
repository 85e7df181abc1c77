// What the unit tests' own plug-in lets them look at.
#pragma once

#include "framework/frame_list.h"

namespace unittest {
// The instance's frame list as the kernel saw it during the last frame call
// (slot 0 on each side copied; other slot pointers are the instance's).
const ff::MultiFrameList& listSeenByKernel();
}  // namespace unittest
