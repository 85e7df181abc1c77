// What a host reads from the ten wave-colour plug-ins before it makes an
// instance: identity, capabilities and the parameter tables of each pair.
#include "plugin_identities.h"
#include "wave_support.h"

namespace {

using nymtest::plugin;

TEST(WaveColourIdentity, RecordsCapabilitiesTextsAndParameterTables) {
    for (int variation = 1; variation <= 5; ++variation)
        for (const std::string& name : {wavetest::opaqueMember(variation), wavetest::alphaMember(variation)})
            nymtest::expectIdentity(nymtest::identityOf(name));
}

TEST(WaveColourIdentity, UnnamedLastEntryOfNymUndular2AIsSixteenZeroBytes) {
    const host::PluginLibrary& lib = plugin("NymUndular2A");
    const char* name = static_cast<const char*>(lib.call(5, host::u32(12)).PointerValue);
    ASSERT_NE(name, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(name[i], '\0') << "byte " << i;
}

}  // namespace
