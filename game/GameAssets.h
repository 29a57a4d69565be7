// GameAssets: the catalogue of pictures the board loads, with their load order and cel
// grids. The persistent pictures are loaded once by the publisher splash and held until
// the quit screen; each screen background is loaded on entering its screen and freed by
// the next screen's entry step. Paths carry no extension: the image loader picks the
// format. A missing picture loads as nothing and draws nothing.
#pragma once

#include <array>

struct PictureEntry {
    const char* path;
    // Cel grid set right after loading (1 x 1 = a plain picture).
    int rows;
    int columns;
};

// Persistent pictures in load order; index k fills the board field kPersistentFields[k].
inline constexpr int kPersistentPictureCount = 8;
inline constexpr std::array<PictureEntry, kPersistentPictureCount> kPersistentPictures = {{
    {"Data/Gfx/Publisher_Tolbrek", 1, 1},
    {"Data/Gfx/Oval", 1, 1},
    {"Data/Gfx/Ring", 1, 1},
    {"Data/Gfx/Button", 1, 1},
    {"Data/Gfx/Sprites", 9, 24},
    {"Data/Gfx/Rocket", 1, 1},
    {"Data/Gfx/Banners", 4, 1},
    {"Data/Gfx/Status", 1, 1},
}};

inline constexpr const char* kTitlePicture = "Data/Gfx/Title";
inline constexpr const char* kOptionsPicture = "Data/Gfx/Options";
inline constexpr const char* kHelpPicture = "Data/Gfx/Help";
inline constexpr const char* kCreditsPicture = "Data/Gfx/Credits";
inline constexpr const char* kSelectPicture = "Data/Gfx/Select";
inline constexpr const char* kEndGamePicture = "Data/Gfx/EndGame";

inline constexpr const char* kSmallFontPath = "Data/fonts/Foo24.txt";
inline constexpr const char* kLargeFontPath = "Data/fonts/RivaDiravi40.txt";

// Sprite sheet cel of passcode digit d (1 to 5), used for the keypad and entered digits.
constexpr int PasscodeDigitCel(int digit) {
    return 208 + digit;
}
