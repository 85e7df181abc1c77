// The three ways a host hands over frames, and the common start of every kernel run.
#pragma once

#include <cstdint>

#include "ff_types.h"
#include "frame_list.h"
#include "plug_object.h"

namespace ff {

uint32_t processFrame(PlugObject& obj, void* frame);
uint32_t processFrameCopy(PlugObject& obj, const ProcessFrameCopyStruct& copy);
// Runs the plug-in's kernel and final mix on `pFrameData`: 0, or FF_FAIL after a failed check.
uint32_t processFrameMulti(PlugObject& obj, MultiFrameList* pFrameData);

}  // namespace ff
