// What a host reads before it creates an instance: identity, capabilities,
// parameter tables, and the answers to codes it must not send.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "plugin_identities.h"
#include "plugin_test.h"

namespace {

using nymtest::plugin;

TEST(Identity, EveryPluginAnswersItsRecordsAndRefusesUnknownCodes) {
    std::vector<std::string> built = nymtest::allPluginNames(), written;
    for (const nymtest::PluginIdentity& p : nymtest::pluginIdentities()) written.push_back(p.name);
    // Both lists are sorted so that they compare as equal vectors whatever order the libraries
    // were found or the identities were written in.
    std::sort(built.begin(), built.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(built, written) << "the libraries built and the identities written out";
    for (const std::string& name : built) {
        SCOPED_TRACE(name);
        const nymtest::PluginIdentity& want = nymtest::identityOf(name);
        const host::PluginLibrary& lib = plugin(name);
        const host::PluginInfo* info = lib.info();
        // Asking twice must give the same address, so a host may keep the pointer it was handed
        // and read it later.
        EXPECT_EQ(info, lib.info()) << "the record lives in static storage";
        EXPECT_EQ(info->apiMajor, 1u);
        EXPECT_EQ(info->apiMinor, 0u);
        EXPECT_EQ(info->type, 0u);
        EXPECT_EQ(lib.name(), name);
        const host::ExtendedInfo* ext = lib.extendedInfo();
        EXPECT_EQ(ext->major, nymtest::kMajorVersion);
        EXPECT_EQ(ext->extendedDataSize, 0u);
        EXPECT_EQ(ext->extendedData, nullptr);
        // rfind from position 0 can match only at the start, so this checks that the about text
        // begins with the name followed by " - ".
        EXPECT_EQ(std::string(ext->about).rfind(name + " - ", 0), 0u);
        // Codes outside the handled set, up to the all-bits-set value, must answer the failure
        // value.
        for (uint32_t code : {17u, 1000u, 0xFFFFFFFFu}) EXPECT_EQ(lib.callU(code, 0), host::kFail);
        EXPECT_EQ(lib.callU(1, 0), 0u);
        EXPECT_EQ(lib.callU(2, 0), 0u);
        // The loop runs to kNumCaps inclusive, so the first index past the known capabilities is
        // also compared with what capability() gives for it.
        for (uint32_t i = 0; i <= nymtest::kNumCaps; ++i)
            EXPECT_EQ(lib.caps(i), nymtest::capability(want, i)) << "capability " << i;
        EXPECT_EQ(lib.caps(0xFFFFFFFFu), 0u);
        // Codes that need an instance refuse a null one without a message.
        const std::string err = nymtest::stderrOf([&] {
            for (uint32_t code : {3u, 7u, 8u, 9u, 12u, 14u, 16u}) EXPECT_EQ(lib.callU(code, 0, nullptr), host::kFail);
        });
        EXPECT_EQ(err, "");
    }
}

TEST(Identity, DefinitionValues) {
    for (const char* name : {"NymChanOrder1", "NymChanShift1"}) nymtest::expectIdentity(nymtest::identityOf(name));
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
        const nymtest::PluginIdentity& want = nymtest::identityOf(name);
        // The braces zero the id and name arrays, so after the copies below a shorter name is
        // padded with zero bytes and the whole record can be compared with memcmp.
        host::PluginInfo wantInfo{1, 0, {}, {}, 0};
        std::memcpy(wantInfo.id, want.id, 4);
        std::memcpy(wantInfo.name, name, std::strlen(name));  // names have at most 16 characters
        // Description and about come from the library's own record, so the loop below compares
        // them as pointers, not as text.
        const host::ExtendedInfo wantExt{nymtest::kMajorVersion, want.minor, ext->description, ext->about, 0, nullptr};
        EXPECT_EQ(std::memcmp(info, &wantInfo, sizeof wantInfo), 0);

        std::atomic<bool> done{false};
        std::thread asker([&] {
            while (!done.load(std::memory_order_relaxed)) {
                lib.callU(0, 0);
                lib.callU(13, 0);
            }
        });
        // Each reading that differs from the expected record counts once; any non-zero count means
        // a reading saw a record part-way through being written.
        size_t tornInfo = 0, tornExt = 0;
        for (int i = 0; i < 400000; ++i) {
            host::PluginInfo seen;
            host::ExtendedInfo seenExt;
            std::memcpy(&seen, info, sizeof seen);
            std::memcpy(&seenExt, ext, sizeof seenExt);
            tornInfo += std::memcmp(&seen, &wantInfo, sizeof seen) != 0;
            // The extended record is compared member by member, with its two strings checked by
            // address only.
            tornExt += seenExt.major != wantExt.major || seenExt.minor != wantExt.minor ||
                       seenExt.description != wantExt.description || seenExt.about != wantExt.about ||
                       seenExt.extendedDataSize != 0 || seenExt.extendedData != nullptr;
        }
        // The asker captures lib and done by reference, so it is stopped and joined before the
        // next plug-in's pass.
        done = true;
        asker.join();
        EXPECT_EQ(tornInfo, 0u);
        EXPECT_EQ(tornExt, 0u);
        // After all the concurrent requests, the records must still sit at the addresses taken
        // before the asker started.
        EXPECT_EQ(lib.info(), info);
        EXPECT_EQ(lib.extendedInfo(), ext);
    }
}

TEST(Identity, ParameterTablesAnswerInRangeAndRefuseBeyond) {
    const nymtest::PluginIdentity& want = nymtest::identityOf("NymChanShift1");
    const host::PluginLibrary& lib = plugin(want.name);
    // last indexes the final parameter, and last + 1 is the first index past the table.
    const uint32_t last = uint32_t(want.params.size() - 1);
    EXPECT_EQ(lib.parameterName(0), want.params[0].name);
    EXPECT_EQ(lib.parameterName(last), want.params[last].name);
    EXPECT_EQ(lib.parameterDefault(0), want.params[0].defaultValue);
    EXPECT_EQ(lib.parameterDefault(last), want.params[last].defaultValue);
    // Codes 5 and 6 take a parameter index here: one past the last, and for code 6 also the
    // all-bits-set index, must be refused.
    EXPECT_EQ(lib.callU(5, last + 1), host::kFail);
    EXPECT_EQ(lib.callU(6, last + 1), host::kFail);
    EXPECT_EQ(lib.callU(6, 0xFFFFFFFFu), host::kFail);
}

}  // namespace
