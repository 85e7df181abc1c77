// Plays a byte string as a sequence of host calls on one plug-in library and
// checks every answer and every byte the calls may not touch. Shared by the
// libFuzzer target and the corpus replay that every build runs.
//
// The bytes are read as operations, one after another, each an operation byte
// followed by the bytes it takes (missing bytes read as 0):
//   instantiate, deInstantiate, set a parameter, an instance-free or
//   parameter code, processFrame (3), processFrameCopy (14), a caller's frame
//   list (16), and a comparison of codes 3, 14 and 16 on fresh instances.
// Up to two instances live at once; all are destroyed at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "plugin_loader.h"

namespace nymfuzz {

// What a plug-in answers before any instance exists, read once after loading
// and compared with every later answer.
struct PluginFacts {
    const host::PluginLibrary* lib = nullptr;
    uint32_t numParams = 0;
    uint32_t defaults[32] = {};
    uint32_t parameterType = 0;
    uint32_t caps[22] = {};
    const void* info = nullptr;
    const void* extendedInfo = nullptr;
    unsigned char infoBytes[sizeof(host::PluginInfo)] = {};
    unsigned char extendedInfoBytes[sizeof(host::ExtendedInfo)] = {};
};

// Reads the facts; false (with a message on stderr) when the library does not
// answer like a plug-in at all.
bool readFacts(const host::PluginLibrary& lib, PluginFacts& facts);

// Where a broken promise is told (standard error unless set).
void reportTo(std::FILE* stream);

// Plays the bytes. A broken promise prints what was expected and aborts, so
// that the fuzzer keeps the input and the replay fails.
void playCalls(const PluginFacts& facts, const uint8_t* data, size_t size);

}  // namespace nymfuzz
