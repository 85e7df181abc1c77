// How pixels are classed against the limit and painted: area, border and
// background pixels, the value carried along a row, and the cut range.
#include <string>
#include <utility>
#include <vector>

#include "area_shader_fixture.h"

namespace areatest {
namespace {

using Settings = std::vector<std::pair<uint32_t, float>>;

void applySettings(const Instance& inst, const Settings& settings) {
    for (const auto& [i, v] : settings) inst.set(i, v);
}

std::string depthName(uint32_t depth) { return depth == kDepth32 ? "4 bytes" : "3 bytes"; }

const Pixel kBrown{200, 100, 50};  // luma 94

// accumulator holds the loaded values row by row; expected holds the effect's colour bytes per
// pixel at FX Amount 1.
struct RowsCase {
    const char* what;
    Settings settings;
    std::vector<std::vector<int>> accumulator;  // per row
    std::vector<std::vector<Pixel>> expected;   // effect colour bytes per row
};

TEST(AreaShaderClasses, RowsShadeFromTheCarriedValue) {
    // At the defaults, bkgr is what background shading makes of the brown input. area255 is the
    // area colour 165,127,114 painted at value 255 ((165 x 255) >> 8 = 164). border255 is the
    // faded border colour 164,126,113 painted at 255.
    const Pixel bkgr{85, 40, 18}, area255{164, 126, 113}, border255{163, 125, 112};
    // First row at limit 102: 90 is background. 120 rises and becomes a border painted at curve
    // value 78 (164 x 78 >> 8 = 49); it carries 78, which is below the limit, so 125 is a border
    // too, at 110. 126 follows a high value and is area at its own value, inside the cut 0..190.
    // 200 is area remapped to 255. 60 falls and is a border at curve value 0.
    const RowsCase cases[] = {
        {"defaults: background, rising borders carrying curve values, areas, a falling border",
         {},
         {{90, 120, 125, 126, 200, 60}, {200, 200, 200, 200, 200, 200}, {60, 60, 60, 60, 60, 60}},
         {{bkgr, {49, 38, 34}, {70, 54, 48}, {81, 62, 56}, area255, {0, 0, 0}},
          // A row never inherits the previous row's last value: the third row
          // starts low after a high row and is background throughout.
          {area255, area255, area255, area255, area255, area255},
          {bkgr, bkgr, bkgr, bkgr, bkgr, bkgr}}},
        {"inverted step: a falling border whose curve value is high keeps the next low pixels borders",
         {{kInvert, 1.0f}, {kContrast, 1.0f}},
         {{150, 60, 60, 60}},
         {{{96, 74, 66}, border255, border255, border255}}},
    };
    // In the inverted-step case, 150 starts its row as area at its own value (165 x 150 >> 8 =
    // 96), and each 60 is a border remapped to 255, which it carries on.
    for (uint32_t depth : {kDepth32, kDepth24}) {
        for (const RowsCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + depthName(depth));
            // Width comes from the first row and height from the row count, so every row must have
            // the same length.
            const uint32_t w = uint32_t(c.accumulator[0].size()), h = uint32_t(c.accumulator.size());
            Instance inst(kPlugin, w, h, depth);
            applySettings(inst, c.settings);
            inst.set(kFxAmount, 1.0f);
            std::vector<int> lumas;
            for (const auto& row : c.accumulator) lumas.insert(lumas.end(), row.begin(), row.end());
            // The accumulator is frozen (Feedback 0) before this frame, so only the loaded values
            // decide the classes; the brown input matters only to background pixels.
            const Frame input = pixelFrame(std::vector<Pixel>(w * h, kBrown), inst.bpp());
            const Frame out = shadeWithAccumulator(inst, lumas, input);
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x)
                    EXPECT_EQ(colourOf(out, y * w + x, inst.bpp()), c.expected[y][x]) << "row " << y << ", x " << x;
        }
    }
}

// Only FX Amount stays at its default here; shadeWithAccumulator sets Feedback itself, so the
// effect bytes are those of the first row above.
TEST(AreaShaderClasses, WorkedRowAtTheDefaultAmount) {
    // Effect bytes 85,40,18 / 49,38,34 / 70,54,48 / 81,62,56 / 164,126,113 / 0,0,0
    // mixed into the input 200,100,50 at amount 229.
    const std::pair<uint32_t, std::vector<Pixel>> cases[] = {
        {kDepth32, {{87, 41, 19}, {58, 40, 32}, {75, 53, 43}, {84, 59, 50}, {151, 111, 96}, {18, 9, 5}}},  // atop
        {kDepth24, {{89, 42, 20}, {60, 41, 33}, {77, 54, 44}, {86, 60, 50}, {153, 112, 96}, {20, 10, 5}}},  // over
    };
    for (const auto& [depth, expected] : cases) {
        SCOPED_TRACE(depthName(depth));
        Instance inst(kPlugin, 6, 1, depth);
        const Frame input = pixelFrame(std::vector<Pixel>(6, kBrown), inst.bpp());
        const Frame out = shadeWithAccumulator(inst, {90, 120, 125, 126, 200, 60}, input);
        for (size_t x = 0; x < 6; ++x) {
            EXPECT_EQ(colourOf(out, x, inst.bpp()), expected[x]) << "x " << x;
            if (depth == kDepth32) {
                EXPECT_EQ(out[x * 4 + 3], input[x * 4 + 3]) << "alpha kept, x " << x;
            }
        }
    }
}

struct BackgroundCase {
    const char* what;
    Settings settings;
    Pixel brown, black, white;  // what these three inputs become
};

// Default brown, blue byte (luma 94): the background byte, weight and colorize are all 63. (63 x
// 94) >> 8 = 23, tinted = 200 + ((23 - 200) x 63 >> 8) = 156, and the output is 63 + ((156 - 63) x
// 63 >> 8) = 85.
TEST(AreaShaderBackground, InputTintedTowardTheBackgroundColour) {
    // Weight 0 (background blue 0) leaves the background colour whatever the input, hence three
    // equal pixels in the second case.
    const BackgroundCase cases[] = {
        {"defaults", {}, {85, 40, 18}, {47, 21, 9}, {98, 69, 56}},
        {"bkgr blue 0: no weight, the background colour alone", {{kBkgrBlue, 0.0f}}, {0, 28, 12}, {0, 28, 12},
         {0, 28, 12}},
        {"bkgr blue 1: full weight, blue 255", {{kBkgrBlue, 1.0f}}, {173, 76, 37}, {0, 0, 0}, {254, 197, 193}},
        {"bkgr colorize 0: the input itself, weighted", {{kBkgrColorize, 0.0f}}, {96, 45, 21}, {47, 21, 9},
         {110, 83, 71}},
    };
    for (uint32_t depth : {kDepth32, kDepth24}) {
        for (const BackgroundCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + depthName(depth));
            Instance inst(kPlugin, 3, 2, depth);
            applySettings(inst, c.settings);
            // Limit 255: accumulator values never reach it, so all is background.
            inst.set({{kLimit, 1.0f}, {kFxAmount, 1.0f}, {kFeedback, 1.0f}});
            const Pixel black{0, 0, 0}, white{255, 255, 255};
            const Frame out = inst.process(pixelFrame({kBrown, black, white, white, black, kBrown}, inst.bpp()));
            const Pixel expected[] = {c.brown, c.black, c.white, c.white, c.black, c.brown};
            for (size_t i = 0; i < 6; ++i) EXPECT_EQ(colourOf(out, i, inst.bpp()), expected[i]) << "pixel " << i;
        }
    }
}

struct CutCase {
    float brightness, range;
    int cutLow, cutHigh;
};

// The curve at contrast 1: values below 128 go to 0, the rest to 255.
int step(int v) { return v < 128 ? 0 : 255; }

// Area pixels keep their value inside the cut range; border pixels keep it
// only where the range has shrunk to exactly that value.
TEST(AreaShaderCutRange, AreaAndBorderPixelsTestTheRangeDifferently) {
    // cutLow and cutHigh are the bytes the settings yield, e.g. 0.3 and 0.45 give 76 plus or minus
    // 114, clamped to 0..190, and 0.5 and 0 give 127..127.
    const CutCase cases[] = {
        {0.3f, 0.45f, 0, 190}, {0.0f, 0.0f, 0, 0},   {0.5f, 0.0f, 127, 127},
        {0.0f, 1.0f, 0, 255},  {1.0f, 0.0f, 255, 255}, {0.6f, 0.2f, 102, 204},
    };
    // The curve is the step at 128, so a remapped value shows as 0 or 255.
    const Settings common = {{kContrast, 1.0f},    {kAreaBlue, 1.0f},  {kBorderBlue, 1.0f},
                             {kBorderFade, 1.0f},  {kFxAmount, 1.0f},  {kFeedback, 1.0f}};
    for (uint32_t depth : {kDepth32, kDepth24}) {
        for (const CutCase& c : cases) {
            SCOPED_TRACE(depthName(depth) + ", cut " + std::to_string(c.cutLow) + ".." + std::to_string(c.cutHigh));
            // areaValue remaps outside the range. borderValue remaps unless v equals both ends,
            // which only the one-value ranges allow.
            auto areaValue = [&](int v) { return v < c.cutLow || v > c.cutHigh ? step(v) : v; };
            auto borderValue = [&](int v) { return v > c.cutLow || v < c.cutHigh ? step(v) : v; };
            const Settings cut = {{kCutBrightness, c.brightness}, {kCutRange, c.range}};
            {
                SCOPED_TRACE("area pixels");
                // One row of every value 0..254. Limit 0 makes every pixel an area pixel, and
                // Feedback 1 loads each luma as it is.
                Instance inst(kPlugin, 255, 1, depth);
                applySettings(inst, common);
                applySettings(inst, cut);
                inst.set(kLimit, 0.0f);
                std::vector<int> lumas;
                for (int v = 0; v < 255; ++v) lumas.push_back(v);
                const Frame out = inst.process(lumaFrame(lumas, inst.bpp()));
                for (int v = 0; v < 255; ++v)
                    EXPECT_EQ(out[size_t(v) * inst.bpp()], seenAs(areaValue(v))) << "v " << v;
            }
            // Two pixels per row: the second is a border pixel, rising after
            // a dark pixel or falling after a bright one.
            struct BorderRows {
                const char* what;
                // limit is a byte value, first is each row's first luma, and from..to is the range
                // of second-pixel lumas, one row each.
                int limit, first, from, to;
            };
            // Rising rows: 0 is below limit 1 and each second value reaches it. Falling rows: 254
            // is area under limit 200 and stays high even remapped to 255, while each second value
            // 0..199 is below it.
            for (const BorderRows& b : {BorderRows{"rising border pixels", 1, 0, 1, 254},
                                        BorderRows{"falling border pixels", 200, 254, 0, 199}}) {
                SCOPED_TRACE(b.what);
                const uint32_t rows = uint32_t(b.to - b.from + 1);
                Instance inst(kPlugin, 2, rows, depth);
                applySettings(inst, common);
                applySettings(inst, cut);
                inst.set(kLimit, byteParam(b.limit));
                std::vector<int> lumas;
                // Each row restarts the carried value, so every row tests one second-pixel value
                // on its own.
                for (int v = b.from; v <= b.to; ++v) lumas.insert(lumas.end(), {b.first, v});
                const Frame out = inst.process(lumaFrame(lumas, inst.bpp()));
                for (int v = b.from; v <= b.to; ++v)
                    EXPECT_EQ(out[(size_t(v - b.from) * 2 + 1) * inst.bpp()], seenAs(borderValue(v))) << "v " << v;
            }
        }
    }
}

// area and border are colour bytes (b, g, r); expected is the border colour after fading, before
// it is painted at value 255.
struct BorderColourCase {
    const char* what;
    Pixel area, border;
    float fade;
    Pixel expected;
};

// Fade 0.5 gives byte 127, so blue is 63 + ((165 - 63) x 128 >> 8) = 114. Area 255 over border 0
// at fade 0 stops at 254, while area 0 under border 255 reaches 0 exactly, because -65025 >> 8
// rounds down to -255.
TEST(AreaShaderBorderColour, FadesFromTheBorderColourTowardTheAreaColour) {
    const BorderColourCase cases[] = {
        {"default colours, fade 0: one short of the area colour", {165, 127, 114}, {63, 28, 12}, 0.0f, {164, 126, 113}},
        {"fade 1: the border colour as set", {165, 127, 114}, {63, 28, 12}, 1.0f, {63, 28, 12}},
        {"fade 0.5", {165, 127, 114}, {63, 28, 12}, 0.5f, {114, 77, 63}},
        {"fade 0, area byte below border byte: the area byte exactly", {0, 10, 255}, {255, 10, 0}, 0.0f, {0, 10, 254}},
    };
    for (uint32_t depth : {kDepth32, kDepth24}) {
        for (const BorderColourCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + depthName(depth));
            Instance inst(kPlugin, 2, 1, depth);
            // byteParam makes each colour byte and the limit of 1 exact.
            inst.set({{kAreaBlue, byteParam(c.area[0])}, {kAreaGreen, byteParam(c.area[1])},
                      {kAreaRed, byteParam(c.area[2])}, {kBorderBlue, byteParam(c.border[0])},
                      {kBorderGreen, byteParam(c.border[1])}, {kBorderRed, byteParam(c.border[2])},
                      {kBorderFade, c.fade}, {kLimit, byteParam(1)}, {kFeedback, 1.0f}, {kFxAmount, 1.0f}});
            // Black then white: the white pixel is a rising border whose value
            // the default curve takes to 255.
            const Frame out = inst.process(lumaFrame({0, 254}, inst.bpp()));
            const Pixel seen = colourOf(out, 1, inst.bpp());
            // The border pixel is painted at value 255, so each byte shows as (255 x expected) >>
            // 8.
            for (int k = 0; k < 3; ++k) EXPECT_EQ(seen[k], seenAs(c.expected[k])) << "byte " << k;
        }
    }
}

}  // namespace
}  // namespace areatest
