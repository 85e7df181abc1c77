// What a host reads before it creates an instance: identity, capabilities,
// parameter tables, and the answers to codes it must not send.
#include <atomic>
#include <cstring>
#include <thread>

#include "plugin_test.h"

namespace {

using nymtest::plugin;

TEST(Identity, EveryPluginAnswersItsRecordsAndRefusesUnknownCodes) {
    for (const std::string& name : nymtest::allPluginNames()) {
        SCOPED_TRACE(name);
        const host::PluginLibrary& lib = plugin(name);
        const host::PluginInfo* info = lib.info();
        EXPECT_EQ(info, lib.info()) << "the record lives in static storage";
        EXPECT_EQ(info->apiMajor, 1u);
        EXPECT_EQ(info->apiMinor, 0u);
        EXPECT_EQ(info->type, 0u);
        EXPECT_EQ(lib.name(), name);
        const host::ExtendedInfo* ext = lib.extendedInfo();
        EXPECT_EQ(ext->major, 3u);
        EXPECT_EQ(ext->extendedDataSize, 0u);
        EXPECT_EQ(ext->extendedData, nullptr);
        EXPECT_EQ(std::string(ext->about).rfind(name + " - ", 0), 0u);
        for (uint32_t code : {17u, 1000u, 0xFFFFFFFFu}) EXPECT_EQ(lib.callU(code, 0), host::kFail);
        EXPECT_EQ(lib.callU(1, 0), 0u);
        EXPECT_EQ(lib.callU(2, 0), 0u);
        const uint32_t caps[22] = {0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 2, 65535, 65535, 65535, 65535};
        for (uint32_t i = 0; i < 22; ++i)
            if (i != 15) {
                EXPECT_EQ(lib.caps(i), caps[i]) << "capability " << i;
            }
        EXPECT_EQ(lib.caps(22), 0u);
        EXPECT_EQ(lib.caps(0xFFFFFFFFu), 0u);
        // Codes that need an instance refuse a null one without a message.
        const std::string err = nymtest::stderrOf([&] {
            for (uint32_t code : {3u, 7u, 8u, 9u, 12u, 14u, 16u}) EXPECT_EQ(lib.callU(code, 0, nullptr), host::kFail);
        });
        EXPECT_EQ(err, "");
    }
}

struct IdentityCase {
    const char* name;
    const char* id;
    uint32_t minor;
    uint32_t numParams;
    uint32_t cap15;
    uint32_t paramType;
    const char* description;
};

const IdentityCase kIdentities[] = {
    {"NymChanOrder1", "nq22", 874, 3, 3, 10, "Switch/exchange the input's color channels"},
    {"NymChanShift1", "nq19", 877, 7, 3, 0xFFFFFFFFu,
     "Offset the input in 3 different outputs, R G B separate, mixed in the end"},
};

TEST(Identity, DefinitionValues) {
    for (const IdentityCase& c : kIdentities) {
        SCOPED_TRACE(c.name);
        const host::PluginLibrary& lib = plugin(c.name);
        const host::PluginInfo* info = lib.info();
        EXPECT_EQ(std::string(info->id, 4), c.id);
        EXPECT_EQ(lib.extendedInfo()->minor, c.minor);
        EXPECT_STREQ(lib.extendedInfo()->description, c.description);
        EXPECT_EQ(lib.numParameters(), c.numParams);
        EXPECT_EQ(lib.caps(15), c.cap15);
        for (uint32_t i : {0u, 1u, 1000u}) EXPECT_EQ(lib.callU(15, i), c.paramType);
        // The name field is NUL-padded after the name.
        const size_t len = std::strlen(c.name);
        for (size_t i = len; i < 16; ++i) EXPECT_EQ(info->name[i], '\0');
    }
}

// Hosts ask for the records from any thread, while other threads of the same
// host read the records they were handed earlier: every reading must be the
// whole record, also with a 16-character name that fills its field.
TEST(Identity, RecordsReadWholeWhileAnotherThreadAsksForThem) {
    for (const char* name : {"NymChanShift1", "NymLevelsAdjust1"}) {
        SCOPED_TRACE(name);
        const host::PluginLibrary& lib = plugin(name);
        const host::PluginInfo* info = lib.info();
        const host::ExtendedInfo* ext = lib.extendedInfo();
        host::PluginInfo wantInfo{1, 0, {}, {}, 0};
        std::memcpy(wantInfo.id, info->id, 4);
        std::memcpy(wantInfo.name, name, std::strlen(name));  // names have at most 16 characters
        const host::ExtendedInfo wantExt{3, ext->minor, ext->description, ext->about, 0, nullptr};
        EXPECT_EQ(std::memcmp(info, &wantInfo, sizeof wantInfo), 0);

        std::atomic<bool> done{false};
        std::thread asker([&] {
            while (!done.load(std::memory_order_relaxed)) {
                lib.callU(0, 0);
                lib.callU(13, 0);
            }
        });
        size_t tornInfo = 0, tornExt = 0;
        for (int i = 0; i < 400000; ++i) {
            host::PluginInfo seen;
            host::ExtendedInfo seenExt;
            std::memcpy(&seen, info, sizeof seen);
            std::memcpy(&seenExt, ext, sizeof seenExt);
            tornInfo += std::memcmp(&seen, &wantInfo, sizeof seen) != 0;
            tornExt += seenExt.major != wantExt.major || seenExt.minor != wantExt.minor ||
                       seenExt.description != wantExt.description || seenExt.about != wantExt.about ||
                       seenExt.extendedDataSize != 0 || seenExt.extendedData != nullptr;
        }
        done = true;
        asker.join();
        EXPECT_EQ(tornInfo, 0u);
        EXPECT_EQ(tornExt, 0u);
        EXPECT_EQ(lib.info(), info);
        EXPECT_EQ(lib.extendedInfo(), ext);
    }
}

TEST(Identity, ParameterTablesAnswerInRangeAndRefuseBeyond) {
    const host::PluginLibrary& lib = plugin("NymChanShift1");
    EXPECT_EQ(lib.parameterName(0), "Offset Red X");
    EXPECT_EQ(lib.parameterName(6), "Blend");
    EXPECT_EQ(lib.parameterDefault(0), 0.52f);
    EXPECT_EQ(lib.parameterDefault(6), 1.0f);
    EXPECT_EQ(lib.callU(5, 7), host::kFail);
    EXPECT_EQ(lib.callU(6, 7), host::kFail);
    EXPECT_EQ(lib.callU(6, 0xFFFFFFFFu), host::kFail);
}

}  // namespace
