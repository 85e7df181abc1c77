// What a host reads from the ten wave-colour plug-ins before it makes an
// instance: identity, capabilities and the parameter tables of each pair.
#include "wave_support.h"

namespace {

using nymtest::plugin;

struct Member {
    const char* name;
    const char* id;
    uint32_t minor;
    uint32_t numParams;
};

const Member kMembers[] = {
    {"NymUndular1", "nq14", 887, 9},  {"NymUndular1A", "nq09", 873, 12}, {"NymUndular2", "nq17", 887, 9},
    {"NymUndular2A", "nq15", 874, 13}, {"NymUndular3", "nq11", 883, 9},  {"NymUndular3A", "nq06", 872, 12},
    {"NymUndular4", "nq12", 881, 10}, {"NymUndular4A", "nq07", 870, 13}, {"NymUndular5", "nq10", 907, 11},
    {"NymUndular5A", "nq05", 884, 14},
};

TEST(WaveColourIdentity, RecordsCapabilitiesAndTexts) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        const host::PluginLibrary& lib = plugin(m.name);
        ASSERT_TRUE(lib.loaded());
        EXPECT_EQ(lib.name(), m.name);
        EXPECT_EQ(std::string(lib.info()->id, 4), m.id);
        const host::ExtendedInfo* ext = lib.extendedInfo();
        EXPECT_EQ(ext->major, 3u);
        EXPECT_EQ(ext->minor, m.minor);
        // Both members of a pair carry the same description.
        const std::string variation(1, m.name[10]);
        EXPECT_EQ(std::string(ext->description),
                  "Undular color-changes, with waved/looped color arrays - variation " + variation);
        EXPECT_EQ(std::string(ext->about),
                  std::string(m.name) + " - Version 3." + std::to_string(m.minor) + " - by the Nym video effects team");
        EXPECT_EQ(lib.numParameters(), m.numParams);
        EXPECT_EQ(lib.caps(15), 3u);
        for (uint32_t i : {0u, m.numParams - 1, 100u}) EXPECT_EQ(lib.callU(15, i), 10u);
    }
}

// One row per parameter of a pair: its index in the opaque member (-1: alpha
// member only) and in the alpha member.
struct ParamRow {
    const char* name;
    float defaultValue;
    int opaqueIndex;
    int alphaIndex;
};

struct PairTable {
    int variation;
    std::vector<ParamRow> rows;
};

const PairTable kPairs[] = {
    {1,
     {{"Blend", 0.24f, 0, 0},
      {"Red", 0.67f, 1, 1},
      {"Green", 0.48f, 2, 2},
      {"Blue", 0.67f, 3, 3},
      {"Alpha", 0.67f, -1, 4},
      {"Red Inv", 0.34f, 4, 5},
      {"Green Inv", 0.81f, 5, 6},
      {"Blue Inv", 0.67f, 6, 7},
      {"Alpha Inv", 0.67f, -1, 8},
      {"Nr Folds", 0.3f, 7, 9},
      {"Enable Alpha", 0.0f, -1, 10},
      {"FX Amount", 1.0f, 8, 11}}},
    {2,
     {{"Blend", 0.1444f, 0, 0},
      {"Red", 0.6444f, 1, 1},
      {"Green", 1.0f, 2, 2},
      {"Blue", 0.98f, 3, 3},
      {"Alpha", 0.98f, -1, 4},
      {"Red Add 1", 0.17f, 4, 5},
      {"Green Add 1", 0.1556f, 5, 6},
      {"Blue Add 1", 0.2f, 6, 7},
      {"Alpha Add 1", 0.2f, -1, 8},
      {"Nr Folds", 0.15f, 7, 9},
      {"Enable Alpha", 0.0f, -1, 10},
      {"FX Amount", 1.0f, 8, 11},
      {"", 0.0f, -1, 12}}},
    {3,
     {{"Blend", 0.42f, 0, 0},
      {"Red", 0.67f, 1, 1},
      {"Green", 0.48f, 2, 2},
      {"Blue", 0.67f, 3, 3},
      {"Alpha", 0.98f, -1, 4},
      {"Red Inv", 0.34f, 4, 5},
      {"Green Inv", 0.81f, 5, 6},
      {"Blue Inv", 0.67f, 6, 7},
      {"Alpha Inv", 0.67f, -1, 8},
      {"Nr Folds", 0.3f, 7, 9},
      {"Enable Alpha", 0.0f, -1, 10},
      {"FX Amount", 1.0f, 8, 11}}},
    {4,
     {{"Blend", 0.6f, 0, 0},
      {"Red", 0.7f, 1, 1},
      {"Green", 0.5f, 2, 2},
      {"Blue", 0.55f, 3, 3},
      {"Alpha", 0.98f, -1, 4},
      {"Red Add", 0.33f, 4, 5},
      {"Green Add", 0.7f, 5, 6},
      {"Blue Add", 0.76f, 6, 7},
      {"Alpha Add", 0.67f, -1, 8},
      {"Nr Folds 1", 0.3f, 7, 9},
      {"Nr Folds 2", 0.02f, 8, 10},
      {"Enable Alpha", 0.0f, -1, 11},
      {"FX Amount", 1.0f, 9, 12}}},
    {5,
     {{"Blend", 0.2444f, 0, 0},
      {"Red", 0.4444f, 1, 1},
      {"Green", 0.3222f, 2, 2},
      {"Blue", 0.2333f, 3, 3},
      {"Alpha", 0.98f, -1, 4},
      {"Red Add", 0.0f, 4, 5},
      {"Green Add", 0.0f, 5, 6},
      {"Blue Add", 0.0f, 6, 7},
      {"Alpha Add", 0.67f, -1, 8},
      {"Nr Folds 1", 0.8222f, 7, 9},
      {"Nr Folds 2", 0.7111f, 8, 10},
      {"Nr Folds 3", 0.2f, 9, 11},
      {"Enable Alpha", 0.0f, -1, 12},
      {"FX Amount", 1.0f, 10, 13}}},
};

TEST(WaveColourIdentity, ParameterTablesOfEachPair) {
    for (const PairTable& pair : kPairs) {
        for (bool alpha : {false, true}) {
            const std::string name = alpha ? wavetest::alphaMember(pair.variation) : wavetest::opaqueMember(pair.variation);
            SCOPED_TRACE(name);
            const host::PluginLibrary& lib = plugin(name);
            uint32_t listed = 0;
            for (const ParamRow& row : pair.rows) {
                const int index = alpha ? row.alphaIndex : row.opaqueIndex;
                if (index < 0) continue;
                ++listed;
                EXPECT_EQ(lib.parameterName(uint32_t(index)), row.name) << "parameter " << index;
                EXPECT_EQ(lib.parameterDefault(uint32_t(index)), row.defaultValue) << "parameter " << index;
            }
            EXPECT_EQ(lib.numParameters(), listed);
            EXPECT_EQ(lib.callU(5, listed), host::kFail);
        }
    }
}

TEST(WaveColourIdentity, UnnamedLastEntryOfNymUndular2AIsSixteenZeroBytes) {
    const host::PluginLibrary& lib = plugin("NymUndular2A");
    const char* name = static_cast<const char*>(lib.call(5, host::u32(12)).PointerValue);
    ASSERT_NE(name, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(name[i], '\0') << "byte " << i;
}

}  // namespace
