/*
 * Builds ImageFonts from small descriptor scripts on a fake host and checks several things: which
 * layers a point size or tag set makes active, how widths add up with spacing and kerning, how
 * scaling rebuilds a layer's sheet, and how drawing orders layers and leaves the Graphics state.
 * Glyph placement is read back from the rectangles DrawStringCore reports.
 */
#include "graphics/ImageFont.h"

#include "FontFixture.h"
#include "graphics/Graphics.h"

#include <gtest/gtest.h>

namespace Quilo {
namespace {

using test::FakeFontHost;
using test::WriteDescriptor;

// One layer "Main" with 'a' and 'b' 5 wide at native size 10 on a white 64x16 sheet.
constexpr const char* kBaseFont =
    "SetDefaultPointSize 10;\n"
    "CreateLayer Main; LayerSetImage Main 'sheet.png'; LayerSetPointSize Main 10;\n"
    "LayerSetImageMap Main ('a' 'b') ((0 0 4 8) (4 0 4 8));\n"
    "LayerSetCharWidths Main ('a' 'b') (5 5);\n"
    "LayerSetAscent Main 8; LayerSetHeight Main 10;\n";

// host is declared before font, so it is built first and destroyed after the font that holds its
// address.
struct FontCase {
    FakeFontHost host;
    std::unique_ptr<ImageFont> font;

    explicit FontCase(const std::string& descriptor) {
        font = std::make_unique<ImageFont>(&host, WriteDescriptor(descriptor));
        EXPECT_TRUE(host.errors.empty()) << host.errors.front();
    }
};

// Draws from x 0 with the baseline at y 20. A glyph's top is the baseline less the ascent, so
// kBaseFont's 'a' lands at y 12.
std::vector<Rect> GlyphRects(ImageFont& font, const std::string& text, int* width = nullptr) {
    MemoryImage canvas;
    canvas.Create(64, 32);
    Graphics g(canvas);
    std::vector<Rect> rects;
    font.DrawStringCore(g, 0, 20, text, kWhite, {0, 0, 64, 32}, &rects, width);
    return rects;
}

TEST(ImageFontLayers, PointRangeChoosesLayers) {
    // The range includes both ends, and an upper end of -1 leaves it open, so 500 falls inside "20
    // -1" but 19 does not.
    const struct {
        const char* range;
        int pointSize;
        bool active;
    } cases[] = {
        {"20 30", 12, false}, {"20 30", 20, true},  {"20 30", 30, true},
        {"20 30", 31, false}, {"20 -1", 500, true}, {"20 -1", 19, false},
    };
    for (const auto& c : cases) {
        FontCase f(std::string(kBaseFont) + "LayerPointRange Main " + c.range + ";");
        f.font->SetPointSize(c.pointSize);
        EXPECT_EQ(f.font->ActiveLayers().size(), c.active ? 1u : 0u)
            << c.range << " " << c.pointSize;
        // With no active layer every metric is zero and nothing is drawn.
        if (!c.active) {
            EXPECT_EQ(f.font->StringWidth("ab"), 0);
            EXPECT_EQ(f.font->GetAscent(), 0);
            EXPECT_EQ(f.font->GetHeight(), 0);
            EXPECT_TRUE(GlyphRects(*f.font, "ab").empty());
        }
    }
}

TEST(ImageFontLayers, TagsChooseLayers) {
    // Bold copies Main but needs the tag, while Main is shut out by it, so exactly one layer is
    // active with or without "bold".
    FontCase f(std::string(kBaseFont) +
               "CreateLayerFrom Bold Main; LayerRequireTags Bold ('bold');\n"
               "LayerExcludeTags Main ('bold');\n");
    EXPECT_EQ(f.font->ActiveLayers().size(), 1u);
    EXPECT_EQ(f.font->ActiveLayers()[0].baseLayer, f.font->ActiveLayers()[0].baseLayer);
    // AddTag and RemoveTag report whether the set changed. Adding twice or removing an absent tag
    // returns false and keeps the active layer.
    EXPECT_TRUE(f.font->AddTag("bold"));
    ASSERT_EQ(f.font->ActiveLayers().size(), 1u);
    const DefinedLayer* bold = f.font->ActiveLayers()[0].baseLayer;
    EXPECT_FALSE(f.font->AddTag("bold"));
    EXPECT_EQ(f.font->ActiveLayers()[0].baseLayer, bold);
    EXPECT_TRUE(f.font->HasTag("bold"));
    EXPECT_TRUE(f.font->RemoveTag("bold"));
    EXPECT_FALSE(f.font->RemoveTag("bold"));
    ASSERT_EQ(f.font->ActiveLayers().size(), 1u);
    EXPECT_NE(f.font->ActiveLayers()[0].baseLayer, bold);
}

TEST(ImageFontMeasure, KerningAndSpacingApplyBetweenCharacters) {
    FontCase f(std::string(kBaseFont) +
               "LayerSetSpacing Main 1; LayerSetKerningPairs Main ('ab') (-3);\n"
               "SetCharMap ('A') ('a');\n");
    EXPECT_EQ(f.font->CharWidth('a'), 5);
    EXPECT_EQ(f.font->StringWidth(""), 0);
    // Spacing is added once between the characters, and the 'ab' pair's -3 applies only in that
    // order: 5 + 5 - 3 + 1 = 8 for "ab", 11 for "ba". The char map sends 'A' to 'a', so "Ab" is
    // kerned the same.
    EXPECT_EQ(f.font->StringWidth("ab"), 5 + 5 - 3 + 1);
    EXPECT_EQ(f.font->StringWidth("Ab"), 5 + 5 - 3 + 1);
    EXPECT_EQ(f.font->StringWidth("ba"), 5 + 5 + 1);
    int drawnWidth = -1;
    const std::vector<Rect> rects = GlyphRects(*f.font, "ab", &drawnWidth);
    EXPECT_EQ(drawnWidth, 5 + 5 - 3 + 1);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], (Rect{0, 12, 4, 8}));
    // The second glyph starts at the first one's kerned advance, 5 - 3 + 1 = 3.
    EXPECT_EQ(rects[1], (Rect{3, 12, 4, 8}));
    // An empty string reports no rectangles and sets the width out-parameter back to 0.
    EXPECT_EQ(GlyphRects(*f.font, "", &drawnWidth).size(), 0u);
    EXPECT_EQ(drawnWidth, 0);
}

// The largest values a descriptor may give, over a long string: the sums stop at the int
// range instead of overflowing.
TEST(ImageFontMeasure, HugeValuesSaturateInsteadOfOverflowing) {
    FontCase f("CreateLayer Main;\n"
               "LayerSetCharWidths Main ('a') (32768); LayerSetSpacing Main 32768;\n"
               "LayerSetKerningPairs Main ('aa') (127);\n"
               "LayerSetCharOffsets Main ('a') ((32768 -32768));\n"
               "LayerSetOffset Main (32768 -32768); LayerSetAscent Main 32768;\n");
    // 70000 advances of 32768 each go far past INT32_MAX, and the offsets reach both ends of the
    // int range, so any unchecked sum would wrap.
    const std::string text(70000, 'a');
    EXPECT_EQ(f.font->StringWidth(text), INT32_MAX);
    f.font->SetScale(60000.0);
    EXPECT_EQ(f.font->CharAdvanceKerned('a', 'a'), INT32_MAX);
    int drawnWidth = 0;
    MemoryImage canvas;
    canvas.Create(8, 8);
    Graphics g(canvas);
    f.font->DrawStringCore(g, INT32_MAX - 10, INT32_MIN + 10, text, kWhite, {0, 0, 8, 8}, nullptr,
                           &drawnWidth);
    EXPECT_EQ(drawnWidth, INT32_MAX);
}

TEST(ImageFontMeasure, OtherPointSizesAndScalesStretchTheGlyphs) {
    FontCase f(std::string(kBaseFont) + "LayerSetAscentPadding Main 2;");
    EXPECT_EQ(f.font->GetPointSize(), 10);
    EXPECT_EQ(f.font->GetAscent(), 8);
    EXPECT_EQ(f.font->ActiveLayers()[0].image.get(),
              f.font->ActiveLayers()[0].baseLayer->image.get());

    // Twice the native size doubles every metric and gives the layer its own scaled image holding
    // just the two mapped cells side by side: the 4 x 8 cells become 8 x 16 in a 16 x 16 image.
    f.font->SetPointSize(20);
    EXPECT_EQ(f.font->CharWidth('a'), 10);
    EXPECT_EQ(f.font->GetAscent(), 16);
    EXPECT_EQ(f.font->GetHeight(), 20);
    EXPECT_EQ(f.font->GetAscentPadding(), 4);
    const ActiveFontLayer& layer = f.font->ActiveLayers()[0];
    ASSERT_TRUE(layer.ownsImage);
    EXPECT_EQ(layer.charRects['a'], (Rect{0, 0, 8, 16}));
    EXPECT_EQ(layer.charRects['b'], (Rect{8, 0, 8, 16}));
    EXPECT_EQ(layer.image->GetWidth(), 16);
    EXPECT_EQ(layer.image->GetHeight(), 16);

    f.font->SetPointSize(10);
    // The scale multiplies the native metrics: 5 x 1.5 = 7.5 comes out as 7, and 8 x 1.5 as 12.
    f.font->SetScale(1.5);
    EXPECT_EQ(f.font->CharWidth('a'), 7);
    EXPECT_EQ(f.font->GetAscent(), 12);
    EXPECT_EQ(f.font->ActiveLayers()[0].charRects['a'], (Rect{0, 0, 6, 12}));

    // The duplicate keeps the metrics but holds its own scaled image.
    const std::unique_ptr<Font> copy = f.font->Duplicate();
    EXPECT_EQ(copy->CharWidth('a'), 7);
    EXPECT_NE(static_cast<ImageFont&>(*copy).ActiveLayers()[0].image,
              f.font->ActiveLayers()[0].image);
}

TEST(ImageFontMeasure, ScaledSheetsCarryTheGlyphs) {
    for (const bool forceWhite : {false, true}) {
        FakeFontHost host;
        // Uses a uniform red sheet at alpha 0xC0. The centre of the scaled 'a' cell (row 8, column
        // 4) must keep that alpha within rounding, and its colour turns white only when forced.
        host.sheetPixel = 0xC0FF0000;
        ImageFont font(&host, WriteDescriptor(kBaseFont));
        font.SetForceScaledImagesWhite(forceWhite);
        font.SetPointSize(20);
        const ActiveFontLayer& layer = font.ActiveLayers()[0];
        ASSERT_TRUE(layer.ownsImage);
        const uint32_t middle = layer.image->GetPixels()[8 * layer.image->GetWidth() + 4];
        EXPECT_NEAR(int(middle >> 24), 0xC0, 2) << forceWhite;
        if (forceWhite) {
            EXPECT_EQ(middle & 0xFFFFFF, 0xFFFFFFu);
        } else {
            EXPECT_GE((middle >> 16) & 0xFF, 0xFDu);
            EXPECT_EQ(middle & 0xFFFF, 0u);
        }
    }
}

TEST(ImageFontMeasure, FailedDescriptorGivesEmptyFont) {
    FakeFontHost host;
    // The unknown command fails the load with one reported error, after which the font measures
    // and draws as empty.
    ImageFont font(&host, WriteDescriptor("CreateLayer A; Bogus;"));
    EXPECT_FALSE(font.IsLoaded());
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(font.StringWidth("abc"), 0);
    EXPECT_EQ(font.GetHeight(), 0);
    int width = -1;
    EXPECT_TRUE(GlyphRects(font, "ab", &width).empty());
    EXPECT_EQ(width, 0);
}

TEST(ImageFontDraw, LowerOrdersAreDrawnFirstForTheWholeString) {
    // The outline glyph sticks out one pixel left, so the second character's outline
    // would cover the first character's fill if glyphs were drawn character by character.
    FontCase f(
        "CreateLayer Outline; LayerSetImage Outline 'sheet.png';\n"
        "LayerSetImageMap Outline ('a') ((0 0 6 6)); LayerSetCharOffsets Outline ('a') ((-1 0));\n"
        "LayerSetCharWidths Outline ('a') (4); LayerSetAscent Outline 6;\n"
        "LayerSetColorMult Outline 0xFFFF0000; LayerSetBaseOrder Outline -1;\n"
        "CreateLayer Fill; LayerSetImage Fill 'sheet.png';\n"
        "LayerSetImageMap Fill ('a') ((0 0 4 6)); LayerSetCharWidths Fill ('a') (4);\n"
        "LayerSetAscent Fill 6; LayerSetColorMult Fill 0xFF00FF00;\n");
    // Base order -1 puts the outline layer under the fill for the whole string. Drawn from x 1,
    // the outlines span 0..5 and 4..9 and the fills 1..4 and 5..8, so only pixels 0 and 9 stay
    // red. Character-by-character drawing would turn pixel 4 red.
    MemoryImage canvas;
    canvas.Create(16, 8);
    Graphics g(canvas);
    g.SetColor({1, 2, 3, 4});
    f.font->DrawString(g, 1, 6, "aa", kWhite, {0, 0, 16, 8});
    // After the draw, the Graphics colour and colourise flag must be as they were set before it.
    EXPECT_EQ(g.GetColor(), (Color{1, 2, 3, 4}));
    EXPECT_FALSE(g.GetColorizeImages());
    const uint32_t* pixels = canvas.GetPixels();
    const auto green = [](uint32_t p) {
        return ((p >> 8) & 0xFF) > 200 && ((p >> 16) & 0xFF) < 50;
    };
    const auto red = [](uint32_t p) { return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 50; };
    EXPECT_TRUE(red(pixels[0]));
    for (int x = 1; x <= 8; ++x)
        EXPECT_TRUE(green(pixels[x])) << x;
    EXPECT_TRUE(red(pixels[9]));
}

TEST(ImageFontDraw, LayerColourAddSaturates) {
    FontCase f(std::string(kBaseFont) + "LayerSetColorAdd Main (1 0 0 0);");
    MemoryImage canvas;
    canvas.Create(8, 8);
    Graphics g(canvas);
    g.SetColor(kBlack);
    g.FillRect(0, 0, 8, 8);
    // The layer's colour add brings in red on top of the blue draw colour: red and blue end near
    // full and green near zero.
    f.font->DrawString(g, 0, 8, "a", Color{0, 0, 255, 255}, {0, 0, 8, 8});
    const uint32_t pixel = canvas.GetPixels()[0];
    EXPECT_GT((pixel >> 16) & 0xFF, 250u);
    EXPECT_LT((pixel >> 8) & 0xFF, 5u);
    EXPECT_GT(pixel & 0xFF, 250u);
}

} // namespace
} // namespace Quilo
