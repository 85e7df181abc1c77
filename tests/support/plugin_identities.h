// What a host reads of each of the 22 plug-ins before it creates an instance:
// name, unique ID, version, texts, parameter table, capabilities and the
// answer to code 15. Written out from the plug-ins' documented identities, not
// taken from the framework or the plug-in definitions, so the tests hold the
// libraries against values nobody derived from the code under test.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "plugin_test.h"

namespace nymtest {

// One row of a plug-in's parameter table. expectIdentity compares the name with parameterName(i)
// as a std::string. It compares the default with parameterDefault(i) by exact float equality, so a
// literal such as 0.2444f must match the library's value bit for bit.
struct ParamIdentity {
    const char* name;
    float defaultValue;
};

// The expected identity of one plug-in. The field order is the aggregate order used by every table
// row and by the empty fallback in identityOf. A name must fit the 16-byte buffer that
// expectIdentity copies it into. NymLevelsAdjust2 uses all 16 bytes.
struct PluginIdentity {
    const char* name;
    // expectIdentity compares this with exactly 4 bytes of info->id, so it must be exactly 4
    // characters long. A shorter literal could never compare equal.
    const char* id;
    uint32_t minor;  // the major version is 3 in every plug-in
    const char* description;
    const char* about;
    uint32_t cap15;          // capability 15: 1 copy preferred, 3 copy or in place alike
    uint32_t parameterType;  // the answer to code 15, whatever the index
    std::vector<ParamIdentity> params;
};

// Checked against ext->major for every plug-in. The about texts write it before the minor number,
// as in "3.914".
constexpr uint32_t kMajorVersion = 3;
constexpr uint32_t kStandardType = 10;    // every parameter a standard float
// Three rows use this instead of kStandardType: nq02, nq03 and nq19.
constexpr uint32_t kNoType = 0xFFFFFFFFu;  // no answer

// Capabilities 0 to 21 (code 10), the same in every plug-in but index 15;
// every index beyond answers 0.
constexpr uint32_t kNumCaps = 22;
// The one index where capability() answers from the plug-in's own cap15 instead of the shared
// table. In the table below, only nq01 gives 1 and every other row gives 3.
constexpr uint32_t kCapIndex15 = 15;
// Sized by kNumCaps, so it holds exactly 22 entries. Slot 15 holds 0, but capability() never reads
// it because index 15 is diverted first.
constexpr uint32_t kSharedCaps[kNumCaps] = {0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1,
                                            0, 0, 0, 0, 1, 2, 65535, 65535, 65535, 65535};

// For example, index 15 of nq01 gives 1, index 17 gives 2, index 18 gives 65535, and index 22 or
// anything above gives 0.
inline uint32_t capability(const PluginIdentity& p, uint32_t index) {
    if (index == kCapIndex15) return p.cap15;
    return index < kNumCaps ? kSharedCaps[index] : 0;
}

// The 22, by unique ID.
inline const std::vector<PluginIdentity>& pluginIdentities() {
    // Built once, on the first call, as a function-local static. The references handed out by
    // identityOf therefore stay valid for the whole run. Rows are ordered by unique ID, but lookup
    // is by name, so the order does not affect lookup. expectIdentity takes params.size() as the
    // expected parameter count. NymUndular2A's trailing empty-named row therefore raises its count
    // to 13 and moves the refused index to 13.
    static const std::vector<PluginIdentity> table = {
        {"NymAreaShader1", "nq01", 914,
         "Input sliced with a one-color hued areas from ranges defined, optional outline around these areas",
         "NymAreaShader1 - Version 3.914 - by the Nym video effects team", 1, kStandardType,
         {{"Limit", 0.4f},          {"Area Red", 0.45f},      {"Area Green", 0.5f},    {"Area Blue", 0.65f},
          {"Area Alpha", 1.0f},     {"Border Red", 0.05f},    {"Border Green", 0.11f}, {"Border Blue", 0.25f},
          {"Border Alpha", 0.25f},  {"Border Fade", 0.0f},    {"Contrast", 0.8f},      {"Invert", 0.25f},
          {"Invert Limit", 0.75f},  {"Cut Brightness", 0.3f}, {"Cut Range", 0.45f},    {"Bkgr Red", 0.05f},
          {"Bkgr Green", 0.11f},    {"Bkgr Blue", 0.25f},     {"Bkgr Alpha", 0.25f},   {"Bkgr Input", 0.25f},
          {"Bkgr Colorize", 0.25f}, {"Feedback", 0.45f},      {"Alpha Mode", 0.0f},    {"FX Amount", 0.9f}}},
        {"NymTintSwap2", "nq02", 896, "Attempt to exchange a color(range) but ended in a more experimental thing",
         "NymTintSwap2 - Version 3.896 - by the Nym video effects team", 3, kNoType,
         {{"Saturation", 0.0f},
          {"Red Col", 0.78f},
          {"Green Col", 0.76f},
          {"Blue Col", 0.25f},
          {"Alpha Col", 0.9f},
          {"Red Threshold", 0.85f},
          {"Green Threshold", 0.86f},
          {"Blue Threshold", 0.86f},
          {"Alpha Threshold", 0.31f},
          {"Invert", 0.99f},
          {"Inv Src", 0.22f},
          {"Inv Dest", 0.8f},
          {"Inv Threshold", 0.21f},
          {"Alpha Mode", 1.0f},
          {"FX Amount", 1.0f}}},
        {"NymTintSwap1", "nq03", 903, "Attempt to exchange a color(range) but ended in a more experimental thing",
         "NymTintSwap1 - Version 3.903 - by the Nym video effects team", 3, kNoType,
         {{"Red Scale", 0.2f},
          {"Green Scale", 0.2f},
          {"Blue Scale", 0.2f},
          {"Mix", 0.2f},
          {"Contrast", 0.3f},
          {"Chop", 0.0f},
          {"Alpha Mode", 0.0f},
          {"FX Amount", 1.0f}}},
        {"NymLevelsAdjust2", "nq04", 910, "Brightness & contrast adjustment of input",
         "NymLevelsAdjust2 - Version 3.910 - by the Nym video effects team", 3, kStandardType,
         {{"Red Contrast", 0.75f},
          {"Green Contrast", 0.68f},
          {"Blue Contrast", 0.6f},
          {"Bright Mul", 0.33f},
          {"Bright Add", 0.5f},
          {"FX Amount", 1.0f}}},
        {"NymUndular5A", "nq05", 884, "Undular color-changes, with waved/looped color arrays - variation 5",
         "NymUndular5A - Version 3.884 - by the Nym video effects team", 3, kStandardType,
         {{"Blend", 0.2444f},
          {"Red", 0.4444f},
          {"Green", 0.3222f},
          {"Blue", 0.2333f},
          {"Alpha", 0.98f},
          {"Red Add", 0.0f},
          {"Green Add", 0.0f},
          {"Blue Add", 0.0f},
          {"Alpha Add", 0.67f},
          {"Nr Folds 1", 0.8222f},
          {"Nr Folds 2", 0.7111f},
          {"Nr Folds 3", 0.2f},
          {"Enable Alpha", 0.0f},
          {"FX Amount", 1.0f}}},
        {"NymUndular3A", "nq06", 872, "Undular color-changes, with waved/looped color arrays - variation 3",
         "NymUndular3A - Version 3.872 - by the Nym video effects team", 3, kStandardType,
         {{"Blend", 0.42f},
          {"Red", 0.67f},
          {"Green", 0.48f},
          {"Blue", 0.67f},
          {"Alpha", 0.98f},
          {"Red Inv", 0.34f},
          {"Green Inv", 0.81f},
          {"Blue Inv", 0.67f},
          {"Alpha Inv", 0.67f},
          {"Nr Folds", 0.3f},
          {"Enable Alpha", 0.0f},
          {"FX Amount", 1.0f}}},
        {"NymUndular4A", "nq07", 870, "Undular color-changes, with waved/looped color arrays - variation 4",
         "NymUndular4A - Version 3.870 - by the Nym video effects team", 3, kStandardType,
         {{"Blend", 0.6f},
          {"Red", 0.7f},
          {"Green", 0.5f},
          {"Blue", 0.55f},
          {"Alpha", 0.98f},
          {"Red Add", 0.33f},
          {"Green Add", 0.7f},
          {"Blue Add", 0.76f},
          {"Alpha Add", 0.67f},
          {"Nr Folds 1", 0.3f},
          {"Nr Folds 2", 0.02f},
          {"Enable Alpha", 0.0f},
          {"FX Amount", 1.0f}}},
        // The per-channel edition names its edition in place of its version.
        {"NymLevelsAdjust3", "nq08", 903, "Brightness & contrast adjustment of input",
         "NymLevelsAdjust3 - Per-Channel Edition - by the Nym video effects team", 3, kStandardType,
         {{"Red Contrast", 0.75f},
          {"Green Contrast", 0.68f},
          {"Blue Contrast", 0.6f},
          {"Red Mul", 0.55f},
          {"Green Mul", 0.45f},
          {"Blue Mul", 0.35f},
          {"Red Add", 0.48f},
          {"Green Add", 0.38f},
          {"Blue Add", 0.23f},
          {"FX Amount", 1.0f}}},
        {"NymUndular1A", "nq09", 873, "Undular color-changes, with waved/looped color arrays - variation 1",
         "NymUndular1A - Version 3.873 - by the Nym video effects team", 3, kStandardType,
         {{"Blend", 0.24f},
          {"Red", 0.67f},
          {"Green", 0.48f},
          {"Blue", 0.67f},
          {"Alpha", 0.67f},
          {"Red Inv", 0.34f},
          {"Green Inv", 0.81f},
          {"Blue Inv", 0.67f},
          {"Alpha Inv", 0.67f},
          {"Nr Folds", 0.3f},
          {"Enable Alpha", 0.0f},
          {"FX Amount", 1.0f}}},
        {"NymUndular5", "nq10", 907, "Undular color-changes, with waved/looped color arrays - variation 5",
         "NymUndular5 - Version 3.907 - by the Nym video effects team", 3, kStandardType,
         {{"Blend", 0.2444f},
          {"Red", 0.4444f},
          {"Green", 0.3222f},
          {"Blue", 0.2333f},
          {"Red Add", 0.0f},
          {"Green Add", 0.0f},
          {"Blue Add", 0.0f},
          {"Nr Folds 1", 0.8222f},
          {"Nr Folds 2", 0.7111f},
          {"Nr Folds 3", 0.2f},
          {"FX Amount", 1.0f}}},
        {"NymUndular3", "nq11", 883, "Undular color-changes, with waved/looped color arrays - variation 3",
         "NymUndular3 - Version 3.883 - by the Nym video effects team", 3, kStandardType,
         {{"Blend", 0.42f},
          {"Red", 0.67f},
          {"Green", 0.48f},
          {"Blue", 0.67f},
          {"Red Inv", 0.34f},
          {"Green Inv", 0.81f},
          {"Blue Inv", 0.67f},
          {"Nr Folds", 0.3f},
          {"FX Amount", 1.0f}}},
        {"NymUndular4", "nq12", 881, "Undular color-changes, with waved/looped color arrays - variation 4",
         "NymUndular4 - Version 3.881 - by the Nym video effects team", 3, kStandardType,
         {{"Blend", 0.6f},
          {"Red", 0.7f},
          {"Green", 0.5f},
          {"Blue", 0.55f},
          {"Red Add", 0.33f},
          {"Green Add", 0.7f},
          {"Blue Add", 0.76f},
          {"Nr Folds 1", 0.3f},
          {"Nr Folds 2", 0.02f},
          {"FX Amount", 1.0f}}},
        {"NymSheenCast1", "nq13", 885, "Makes color seem more metallic, experimental",
         "NymSheenCast1 - Version 3.885 - by the Nym video effects team", 3, kStandardType,
         {{"Red Add", 0.14f}, {"Green Add", 0.14f}, {"Blue Add", 0.14f}, {"Color Mul", 0.0f}, {"FX Amount", 1.0f}}},
        {"NymUndular1", "nq14", 887, "Undular color-changes, with waved/looped color arrays - variation 1",
         "NymUndular1 - Version 3.887 - by the Nym video effects team", 3, kStandardType,
         {{"Blend", 0.24f},
          {"Red", 0.67f},
          {"Green", 0.48f},
          {"Blue", 0.67f},
          {"Red Inv", 0.34f},
          {"Green Inv", 0.81f},
          {"Blue Inv", 0.67f},
          {"Nr Folds", 0.3f},
          {"FX Amount", 1.0f}}},
        // One more entry after the mix amount, with an empty name.
        {"NymUndular2A", "nq15", 874, "Undular color-changes, with waved/looped color arrays - variation 2",
         "NymUndular2A - Version 3.874 - by the Nym video effects team", 3, kStandardType,
         {{"Blend", 0.1444f},
          {"Red", 0.6444f},
          {"Green", 1.0f},
          {"Blue", 0.98f},
          {"Alpha", 0.98f},
          {"Red Add 1", 0.17f},
          {"Green Add 1", 0.1556f},
          {"Blue Add 1", 0.2f},
          {"Alpha Add 1", 0.2f},
          {"Nr Folds", 0.15f},
          {"Enable Alpha", 0.0f},
          {"FX Amount", 1.0f},
          {"", 0.0f}}},
        {"NymLevelsAdjust1", "nq16", 907, "Brightness & contrast adjustment of input",
         "NymLevelsAdjust1 - Version 3.907 - by the Nym video effects team", 3, kStandardType,
         {{"Contrast", 0.66f}, {"Bright Mul", 0.33f}, {"Bright Add", 0.5f}, {"FX Amount", 1.0f}}},
        {"NymUndular2", "nq17", 887, "Undular color-changes, with waved/looped color arrays - variation 2",
         "NymUndular2 - Version 3.887 - by the Nym video effects team", 3, kStandardType,
         {{"Blend", 0.1444f},
          {"Red", 0.6444f},
          {"Green", 1.0f},
          {"Blue", 0.98f},
          {"Red Add 1", 0.17f},
          {"Green Add 1", 0.1556f},
          {"Blue Add 1", 0.2f},
          {"Nr Folds", 0.15f},
          {"FX Amount", 1.0f}}},
        {"NymFewTones1", "nq18", 961, "Reduces input's amount of different colors, smaller palette",
         "NymFewTones1 - Version 3.961 - by the Nym video effects team", 3, kStandardType,
         {{"Red Scale", 0.2f},
          {"Green Scale", 0.2f},
          {"Blue Scale", 0.2f},
          {"Alpha Scale", 1.0f},
          {"Red Mul", 0.75f},
          {"Green Mul", 0.75f},
          {"Blue Mul", 0.75f},
          {"Alpha Mul", 1.0f},
          {"Alpha Mode", 0.75f},
          {"FX Amount", 0.9f}}},
        {"NymChanShift1", "nq19", 877, "Offset the input in 3 different outputs, R G B separate, mixed in the end",
         "NymChanShift1 - Version 3.877 - by the Nym video effects team", 3, kNoType,
         {{"Offset Red X", 0.52f},
          {"Offset Red Y", 0.52f},
          {"Offset Green X", 0.52f},
          {"Offset Green Y", 0.52f},
          {"Offset Blue X", 0.52f},
          {"Offset Blue Y", 0.52f},
          {"Blend", 1.0f}}},
        {"NymGreyFading1", "nq20", 888, "Control/fade input from colored to gray-scale, desaturate",
         "NymGreyFading1 - Version 3.888 - by the Nym video effects team", 3, kStandardType,
         {{"Saturation", 0.1f}, {"Mode", 0.5f}}},
        {"NymHueWasher1", "nq21", 878, "Tints the input with a certain hue",
         "NymHueWasher1 - Version 3.878 - by the Nym video effects team", 3, kStandardType,
         {{"Red", 0.8f}, {"Green", 0.7f}, {"Blue", 0.3f}, {"Blend", 0.0f}}},
        {"NymChanOrder1", "nq22", 874, "Switch/exchange the input's color channels",
         "NymChanOrder1 - Version 3.874 - by the Nym video effects team", 3, kStandardType,
         {{"Order", 0.73f}, {"Order Blend", 0.86f}, {"Blend", 1.0f}}},
    };
    return table;
}

// Finds the row by a linear, exact, case-sensitive name match. On a miss it records a non-fatal
// failure and returns a static row with empty texts and no parameters. A caller can keep running
// and report further failures instead of stopping.
inline const PluginIdentity& identityOf(const std::string& name) {
    for (const PluginIdentity& p : pluginIdentities())
        if (name == p.name) return p;
    ADD_FAILURE() << "no identity written out for " << name;
    // Zero-initialised apart from the empty strings. Its cap15 and parameterType of 0 match no
    // real row, so any check made against it fails visibly.
    static const PluginIdentity none{"", "", 0, "", "", 0, 0, {}};
    return none;
}

// Every answer of `want` through plugMain: codes 0 and 13 (the 16 bytes of the
// name field, NUL-padded after a shorter name), code 10 at index 15, code 15,
// and the parameter table through codes 4 to 6, refused one past its end.
inline void expectIdentity(const PluginIdentity& want) {
    // The same checks run for each of the 22 plug-ins, so every failure below is tagged with the
    // plug-in's name.
    SCOPED_TRACE(want.name);
    const host::PluginLibrary& lib = plugin(want.name);
    // ASSERT returns from this void function when the library did not load, so none of the info
    // and extendedInfo reads below are reached in that case.
    ASSERT_TRUE(lib.loaded());
    const host::PluginInfo* info = lib.info();
    // The id field is not read as a NUL-terminated string. Exactly 4 bytes are taken from it.
    EXPECT_EQ(std::string(info->id, 4), want.id);
    EXPECT_EQ(lib.name(), want.name);
    // The buffer is zeroed so that a shorter name is followed by NUL bytes. For example,
    // NymAreaShader1 (14 characters) is followed by two zero bytes. A 16-character name fills the
    // field with no terminator, which is why a 16-byte memcmp is used below and not strcmp.
    char name[16] = {};
    std::memcpy(name, want.name, std::strlen(want.name));  // names have at most 16 characters
    EXPECT_EQ(std::memcmp(info->name, name, 16), 0) << "the name field";
    const host::ExtendedInfo* ext = lib.extendedInfo();
    EXPECT_EQ(ext->major, kMajorVersion);
    EXPECT_EQ(ext->minor, want.minor);
    // These compare up to the terminator, unlike the fixed-width name and id fields above.
    EXPECT_STREQ(ext->description, want.description);
    EXPECT_STREQ(ext->about, want.about);
    // Only index 15 is checked here, since it is the only capability that differs between
    // plug-ins.
    EXPECT_EQ(lib.caps(kCapIndex15), want.cap15);
    // The indices probed cover the start of the table, its last entry, one past the end, and far
    // beyond. The answer to code 15 must be the same for all of them. For NymGreyFading1, n is 2,
    // so index 3 already lies past the end and indices 1 and n - 1 coincide.
    const uint32_t n = uint32_t(want.params.size());
    for (uint32_t i : {0u, 1u, 3u, n - 1, n, 100u, 1000u}) EXPECT_EQ(lib.callU(15, i), want.parameterType) << "index " << i;
    // Stops on a count mismatch, so the loop below only asks the library for indices it reports
    // having.
    ASSERT_EQ(lib.numParameters(), n);
    for (uint32_t i = 0; i < n; ++i) {
        EXPECT_EQ(lib.parameterName(i), want.params[i].name) << "parameter " << i;
        // This is exact equality of floats, with no tolerance.
        EXPECT_EQ(lib.parameterDefault(i), want.params[i].defaultValue) << "parameter " << i;
    }
    // Index n is the first index past the table, for example 2 for NymGreyFading1. Both calls must
    // answer host::kFail.
    EXPECT_EQ(lib.callU(5, n), host::kFail);
    EXPECT_EQ(lib.callU(6, n), host::kFail);
}

}  // namespace nymtest
