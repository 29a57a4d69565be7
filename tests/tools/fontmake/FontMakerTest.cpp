/*
 * Tests the font maker, which renders a face with FreeType into a glyph sheet and a text
 * descriptor; the tests load both back through FontData and ImageFont. SheetHost serves the sheet
 * from memory and records what the loader asks for and reports. Make ties these steps together and
 * checks the requested sheet path. The tests compare widths, kerning, drawn pixels, layers and
 * character sets against FreeTypeFace opened on the same file, and run the fontmake program for
 * its help text.
 */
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

// An absolute system path, so the face file must be installed there for every test here.
constexpr const char* kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Covers letters, punctuation, quotes, a backslash, digits, and the kerning pairs AV and To.
constexpr const char* kPangram = "Sphinx of black quartz, judge my vow! \"AV\" 'To' \\ 0123";

// Hands the freshly made sheet to the descriptor instead of reading it from disk.
class SheetHost final : public FontHost {
  public:
    // Copies the made sheet into one MemoryImage, and every later request gets that same image.
    explicit SheetHost(const ImageLib::LoadedImage& sheet)
        : sheet_(std::make_shared<MemoryImage>()) {
        sheet_->SetPixels(sheet.bits.data(), sheet.width, sheet.height);
    }
    // Any path gets the sheet. The path is kept so a test can check which file the descriptor
    // named, and isNew is set on every call.
    std::shared_ptr<MemoryImage> GetCachedImage(const std::string& path, const std::string&,
                                                bool& isNew) override {
        requested = path;
        isNew = true;
        return sheet_;
    }
    // Messages are appended, so an empty string after loading means nothing was reported.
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

// Members are destroyed in reverse order of declaration, so font goes before host and made.
struct MadeFont {
    FontMake::Font made;
    std::unique_ptr<SheetHost> host;
    std::unique_ptr<ImageFont> font;
};

// MakeFont fills made.sheet and made.descriptor. LoadText then parses the descriptor as if read
// from fonts/<outBase>.txt, which asks the host for fonts/<outBase>.png. A failed MakeFont is only
// recorded, and the later steps still run.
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
        // Adds FreeType's advance for each character plus its kerning against the character
        // before, giving the width StringWidth should reach.
        for (const char* c = kPangram; *c != 0; ++c) {
            EXPECT_EQ(made.font->CharWidth(*c), face->Advance(uint8_t(*c))) << *c;
            expected += face->Advance(uint8_t(*c));
            if (previous != 0) expected += face->Kerning(uint8_t(previous), uint8_t(*c));
            previous = *c;
        }
        const int measured = made.font->StringWidth(kPangram);
        // The tolerance is one pixel per character of kPangram.
        EXPECT_LE(std::abs(measured - expected), int(std::strlen(kPangram))) << pixels;
        // A kerned pair shows in the total: AV must measure narrower than its two widths added.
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
    // Draws at x 5 with the baseline at y 30, clipped to the whole 40 x 40 canvas.
    made.font->DrawString(g, 5, kBaseline, "H", kBlack, {0, 0, 40, 40});
    FreeTypeFace::Glyph glyph;
    ASSERT_TRUE(FreeTypeFace::Open(kFace, 24)->RenderChar('H', glyph));
    const uint32_t* pixels = canvas.GetPixels();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Maps a canvas pixel into the glyph bitmap, whose left edge sits glyph.left right of
            // the pen and whose top sits glyph.top above the baseline: with top 17, the bitmap's
            // first row lands at y 13.
            const int gx = x - 5 - glyph.left;
            const int gy = y - (kBaseline - glyph.top);
            const bool inside = gx >= 0 && gx < glyph.width && gy >= 0 && gy < glyph.height;
            const int coverage = inside ? glyph.coverage[size_t(gy) * glyph.width + gx] : 0;
            // Drawn alpha must match FreeType's coverage within 1, and must be 0 outside the
            // bitmap.
            EXPECT_NEAR(int(pixels[y * 40 + x] >> 24), coverage, 1) << x << "," << y;
        }
}

TEST(FontMaker, OutlineAndShadowLayersLieUnderTheMainLayer) {
    FontMake::Options options = FaceOptions(24, "Layered");
    options.outlineRadius = 2;
    options.shadow = true;
    MadeFont made = Make(options);
    const auto& layers = made.font->ActiveLayers();
    // Outline radius 2 and the shadow add two layers to the main one. Index 0 is the black outline
    // at order -1, index 1 the main layer at 0, and index 2 the shadow at -2, shifted 1 pixel
    // right.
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
    // "32-126" gives 95 codes, "200-255,32" gives 56 plus 1, and the repeated 65 counts once.
    // Reversed, non-numeric, out-of-byte, empty and "0-5" ranges fail, and counts are only checked
    // on success.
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
    // A face file that does not exist makes MakeFont fail with a message.
    missing.fontFile = "/nonexistent.ttf";
    EXPECT_FALSE(FontMake::MakeFont(missing, font, error));
    EXPECT_NE(error, "");
}

// The picture a string makes, for comparing two ways of writing the same text.
std::vector<uint32_t> Drawn(ImageFont& font, const std::string& text) {
    // Every call draws at x 2 on baseline 30 of a fresh 200 x 40 canvas and returns all 8000
    // pixels, so two results are equal only when the drawings match pixel for pixel.
    MemoryImage canvas;
    EXPECT_TRUE(canvas.Create(200, 40));
    Graphics g(canvas);
    font.DrawString(g, 2, 30, text, kBlack, {0, 0, 200, 40});
    return {canvas.GetPixels(), canvas.GetPixels() + 200 * 40};
}

TEST(FontMaker, TheDefaultSetHoldsLatin1AndUtf8TextFindsIt) {
    std::vector<uint8_t> expected;
    // 32 to 126 is 95 codes and 160 to 255 is 96, 191 in all.
    ASSERT_TRUE(FontMake::ParseCharRanges("32-126,160-255", expected));
    EXPECT_EQ(FontMake::DefaultChars(), expected);
    EXPECT_EQ(expected.size(), 95u + 96u);

    MadeFont made = Make(FaceOptions(24, "Latin"));
    // The descriptor is UTF-8 text: a-umlaut is written as its two bytes.
    EXPECT_NE(made.made.descriptor.find("'\xC3\xA4'"), std::string::npos);
    EXPECT_EQ(made.made.descriptor.find("'\xE4'"), std::string::npos);
    // The empty string's drawing shows that each case below puts ink on the canvas.
    const std::vector<uint32_t> blank = Drawn(*made.font, "");
    const struct {
        const char* utf8;
        const char* latin1;
    } cases[] = {
        {"\xC3\xA4\xC3\xB6\xC3\xBC", "\xE4\xF6\xFC"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         "Gr\xFC\xDF"
         "e"},
        {"\xC2\xA9 \xC3\x89t\xC3\xA9", "\xA9 \xC9t\xE9"},
        {"5 \xE2\x82\xAC", "5 ?"},
    };
    // Each pair writes the same text in UTF-8 and in single Latin-1 bytes, and both must measure
    // and draw identically. In the last pair, the multi-byte sequence has no Latin-1 form and is
    // expected to come out as '?'.
    for (const auto& c : cases) {
        EXPECT_GT(made.font->CharWidth(c.latin1[0]), 0) << c.latin1;
        EXPECT_EQ(made.font->StringWidth(c.utf8), made.font->StringWidth(c.latin1)) << c.latin1;
        const std::vector<uint32_t> picture = Drawn(*made.font, c.utf8);
        EXPECT_NE(picture, blank) << c.latin1;
        EXPECT_EQ(picture, Drawn(*made.font, c.latin1)) << c.latin1;
    }
    // Kerning pairs with Latin-1 letters are read back from the UTF-8 descriptor too.
    const auto face = FreeTypeFace::Open(kFace, 24);
    ASSERT_NE(face, nullptr);
    // CharAdvanceKerned takes the right character first and the one before it second. Subtracting
    // the plain width leaves the kerning, which must equal FreeType's for the pair.
    for (const auto& [left, right] : {std::pair{'\xC4', 'T'}, std::pair{'T', '\xF6'}})
        EXPECT_EQ(made.font->CharAdvanceKerned(right, left) - made.font->CharWidth(right),
                  face->Kerning(uint8_t(left), uint8_t(right)))
            << left << right;
}

TEST(FontMaker, HelpNamesTheDefaultSet) {
    // ZUBBOS_FONTMAKE_PATH is a string literal joined with the surrounding quotes at compile time.
    std::FILE* pipe = popen("\"" ZUBBOS_FONTMAKE_PATH "\" --help", "r");
    ASSERT_NE(pipe, nullptr);
    std::string help;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        help.append(buffer, n);
    // pclose returns the wait status, which is 0 only for a normal exit with code 0.
    EXPECT_EQ(pclose(pipe), 0);
    // The help must print the same default range text that DefaultChars parses.
    EXPECT_NE(help.find(std::string("(default ") + FontMake::kDefaultCharRanges + ")"),
              std::string::npos)
        << help;
}

} // namespace
} // namespace Quilo
