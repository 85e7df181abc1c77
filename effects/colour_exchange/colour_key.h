/*
 * Exposes the colour key kernel, built in colour_key.cpp, to other files.
 */
#pragma once
#include "../../framework/kernel.h"

namespace fx {
extern const ff::Kernel kColourKeyKernel;
}
