#include "graphics/ImageFont.h"
#include "graphics/StandaloneFontHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LoadedFont {
    std::vector<std::string> errors;
    Quilo::StandaloneFontHost host{[this](const std::string& m) { errors.push_back(m); }};
    Quilo::ImageFont font;
    explicit LoadedFont(const std::string& name)
        : font(&host, std::string(ZUBBOS_DATA_DIR) + "/fonts/" + name) {}
};

// Every text the game writes with a generated font, and the room its picture or hit
// rectangle leaves for it.
TEST(GeneratedFonts, GameTextsFitTheRoomThePicturesLeave) {
    struct Case {
        const char* font;
        const char* text;
        int maxWidth;
        int maxAscent;
    };
    const Case cases[] = {
        // Options lines: their hit rectangles run to x 736 and 730, from 26 above the
        // baseline.
        {"Foo24.txt", "Difficulty Level: NORMAL", 736 - 306, 25},
        {"Foo24.txt", "Difficulty Level: HARDER", 736 - 306, 25},
        {"Foo24.txt", "Auto Game Continue: OFF", 730 - 318, 25},
        {"Foo24.txt", "Enter Planet Passcode:", 734 - 320, 30},
        // Play: the level name stays on its plaque (to x 186) clear of its frame, the prompts
        // left of the panel.
        {"Foo24.txt", "03. Cartoonia", 186 - 8 - 6, 30},
        {"Foo24.txt", "Press Left Mouse Button", 734 - 178, 30},
        // The countdown inside its frame (x 850-942, top 232, baseline 274).
        {"RivaDiravi40.txt", "99", 942 - 870, 274 - 232},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LoadedFont loaded(c.font);
        EXPECT_TRUE(loaded.errors.empty()) << loaded.errors.front();
        const int width = loaded.font.StringWidth(c.text);
        EXPECT_GT(width, 0);
        EXPECT_LE(width, c.maxWidth);
        EXPECT_LE(loaded.font.GetAscent() - loaded.font.GetAscentPadding(), c.maxAscent);
    }
}

// The generated fonts hold the Latin-1 letters, reached from UTF-8 text.
TEST(GeneratedFonts, HoldLatin1Letters) {
    for (const char* name : {"Foo24.txt", "RivaDiravi40.txt"}) {
        LoadedFont loaded(name);
        ASSERT_TRUE(loaded.errors.empty()) << loaded.errors.front();
        for (const char* text :
             {"\xC3\xA4", "\xC3\xB6", "\xC3\xBC", "\xC3\x9F", "\xC3\x89", "\xC2\xA9"})
            EXPECT_GT(loaded.font.StringWidth(text), 0) << name << " " << text;
    }
}

} // namespace
