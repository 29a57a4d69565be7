#include "FontMaker.h"

#include "graphics/FontData.h"
#include "graphics/FontHost.h"
#include "graphics/FreeTypeFace.h"
#include "graphics/Graphics.h"
#include "graphics/ImageFont.h"
#include "graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Quilo {
namespace {

constexpr const char* kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kPangram = "Sphinx of black quartz, judge my vow! \"AV\" 'To' \\ 0123";

// Hands the freshly made sheet to the descriptor instead of reading it from disk.
class SheetHost final : public FontHost {
  public:
    explicit SheetHost(const ImageLib::Image& sheet) : sheet_(std::make_shared<MemoryImage>()) {
        sheet_->SetPixels(sheet.bits.data(), sheet.width, sheet.height);
    }
    std::shared_ptr<MemoryImage> GetCachedImage(const std::string& path, const std::string&,
                                                bool& isNew) override {
        requested = path;
        isNew = true;
        return sheet_;
    }
    void ShowError(const std::string& message) override { errors += message; }
    std::string requested;
    std::string errors;

  private:
    std::shared_ptr<MemoryImage> sheet_;
};

FontMake::Options FaceOptions(int pixels, const std::string& outBase) {
    FontMake::Options options;
    options.fontFile = kFace;
    options.pixelSize = pixels;
    options.outBase = outBase;
    return options;
}

struct MadeFont {
    FontMake::Font made;
    std::unique_ptr<SheetHost> host;
    std::unique_ptr<ImageFont> font;
};

MadeFont Make(FontMake::Options options) {
    MadeFont result;
    std::string error;
    EXPECT_TRUE(FontMake::MakeFont(options, result.made, error)) << error;
    result.host = std::make_unique<SheetHost>(result.made.sheet);
    auto data = std::make_shared<FontData>();
    data->LoadText(result.host.get(), "fonts/" + options.outBase + ".txt", result.made.descriptor);
    EXPECT_EQ(result.host->errors, "");
    EXPECT_EQ(result.host->requested, "fonts/" + options.outBase + ".png");
    result.font = std::make_unique<ImageFont>(data);
    return result;
}

TEST(FontMaker, MeasuresAsFreeTypeDoes) {
    for (int pixels : {24, 40}) {
        MadeFont made = Make(FaceOptions(pixels, "Test" + std::to_string(pixels)));
        ASSERT_TRUE(made.font->IsLoaded()) << pixels;
        const auto face = FreeTypeFace::Open(kFace, pixels);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(made.font->GetAscent(), face->Ascent());
        EXPECT_EQ(made.font->GetHeight(), face->Height());
        int expected = 0;
        char previous = 0;
        for (const char* c = kPangram; *c != 0; ++c) {
            EXPECT_EQ(made.font->CharWidth(*c), face->Advance(uint8_t(*c))) << *c;
            expected += face->Advance(uint8_t(*c));
            if (previous != 0) expected += face->Kerning(uint8_t(previous), uint8_t(*c));
            previous = *c;
        }
        const int measured = made.font->StringWidth(kPangram);
        EXPECT_LE(std::abs(measured - expected), int(std::strlen(kPangram))) << pixels;
        EXPECT_LT(made.font->StringWidth("AV"),
                  made.font->CharWidth('A') + made.font->CharWidth('V'));
    }
}

TEST(FontMaker, DrawsGlyphsWhereTheFaceDoes) {
    MadeFont made = Make(FaceOptions(24, "Ink"));
    MemoryImage canvas;
    ASSERT_TRUE(canvas.Create(40, 40));
    Graphics g(canvas);
    constexpr int kBaseline = 30;
    made.font->DrawString(g, 5, kBaseline, "H", kBlack, {0, 0, 40, 40});
    FreeTypeFace::Glyph glyph;
    ASSERT_TRUE(FreeTypeFace::Open(kFace, 24)->RenderChar('H', glyph));
    const uint32_t* pixels = canvas.GetPixels();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const int gx = x - 5 - glyph.left;
            const int gy = y - (kBaseline - glyph.top);
            const bool inside = gx >= 0 && gx < glyph.width && gy >= 0 && gy < glyph.height;
            const int coverage = inside ? glyph.coverage[size_t(gy) * glyph.width + gx] : 0;
            EXPECT_NEAR(int(pixels[y * 40 + x] >> 24), coverage, 1) << x << "," << y;
        }
}

TEST(FontMaker, OutlineAndShadowLayersLieUnderTheMainLayer) {
    FontMake::Options options = FaceOptions(24, "Layered");
    options.outlineRadius = 2;
    options.shadow = true;
    MadeFont made = Make(options);
    const auto& layers = made.font->ActiveLayers();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].baseLayer->baseOrder, -1);
    EXPECT_EQ(layers[0].baseLayer->colorMult, (Color{0, 0, 0, 255}));
    EXPECT_EQ(layers[1].baseLayer->baseOrder, 0);
    EXPECT_EQ(layers[2].baseLayer->baseOrder, -2);
    EXPECT_EQ(layers[2].baseLayer->offsetX, 1);
    // The outline is wider than the glyph but advances the same.
    EXPECT_GT(layers[0].charRects['H'].width, layers[1].charRects['H'].width);
    EXPECT_EQ(layers[0].baseLayer->charData['H'].width, layers[1].baseLayer->charData['H'].width);
}

TEST(FontMaker, CharacterRanges) {
    const struct {
        const char* text;
        bool ok;
        size_t count;
    } cases[] = {
        {"32-126", true, 95}, {"65,66,65", true, 2}, {"200-255,32", true, 57}, {"0-5", false, 0},
        {"50-40", false, 0},  {"a-z", false, 0},     {"32-256", false, 0},     {"", false, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> chars;
        EXPECT_EQ(FontMake::ParseCharRanges(c.text, chars), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(chars.size(), c.count) << c.text;
        }
    }
    FontMake::Font font;
    std::string error;
    FontMake::Options missing = FaceOptions(24, "x");
    missing.fontFile = "/nonexistent.ttf";
    EXPECT_FALSE(FontMake::MakeFont(missing, font, error));
    EXPECT_NE(error, "");
}

} // namespace
} // namespace Quilo
