/*
 * Checks the pure helpers of the platform window layer, one table-driven test each. They cover
 * packing points and wheel deltas into message values, which message types count as mouse
 * messages, and fitting a 1024x768 picture into an area. They also cover mapping SDL key codes to
 * traditional virtual-key numbers and the shape of the two hand cursor patterns.
 */
#include "platform/WindowMessage.h"
#include "platform/CursorPatterns.h"
#include "platform/SdlKeys.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Quilo {
namespace {

TEST(WindowMessage, PointsKeepTheirSignInSixteenBits) {
    // -1 and -5 test sign extension on unpacking, and -32768 and 32767 are the two ends of the
    // signed 16-bit range.
    const struct { int x, y; } points[] = {{0, 0}, {1023, 767}, {-1, -5}, {-32768, 32767}};
    for (const auto& p : points) {
        const int64_t packed = PackPoint(p.x, p.y);
        EXPECT_EQ(PointX(packed), p.x);
        EXPECT_EQ(PointY(packed), p.y);
    }
}

TEST(WindowMessage, WheelDeltaIsTheSignedHighWord) {
    // -119 shows the delta is kept exactly, not rounded to a multiple of 120.
    for (int delta : {120, -120, -119, 240, -240, 0}) {
        EXPECT_EQ(WheelDelta(PackWheel(delta)), delta);
    }
}

TEST(WindowMessage, MouseMessagesAreTheButtonRangeOnly) {
    EXPECT_TRUE(IsMouseMessage(MessageType::MouseMove));
    EXPECT_TRUE(IsMouseMessage(MessageType::MiddleButtonDoubleClick));
    // The wheel comes from the mouse but lies outside the button range.
    EXPECT_FALSE(IsMouseMessage(MessageType::MouseWheel));
    EXPECT_FALSE(IsMouseMessage(MessageType::KeyDown));
}

TEST(FitPicture, ScalesKeepingAspectAndCentres) {
    const struct {
        int areaWidth, areaHeight;
        WindowArea expected;
    } cases[] = {
        {1024, 768, {0, 0, 1024, 768}},     // same size
        {1920, 1080, {240, 0, 1440, 1080}}, // wide desktop: bars left and right
        {1280, 1024, {0, 32, 1280, 960}},   // tall desktop: bars above and below
        {512, 384, {0, 0, 512, 384}},       // smaller
        {0, 768, {}},                       // no area
    };
    // The scale comes from the tighter side. For 1920x1080, 1080/768 = 1.40625 gives a width of
    // 1440, centred at (1920-1440)/2 = 240. For 1280x1024, 1280/1024 = 1.25 gives a height of 960,
    // centred at (1024-960)/2 = 32.
    for (const auto& c : cases) {
        EXPECT_EQ(FitPicture(1024, 768, c.areaWidth, c.areaHeight), c.expected)
            << c.areaWidth << "x" << c.areaHeight;
    }
}

// Left and right modifiers share one code, letters map to uppercase ASCII, and a key without a
// traditional code such as F13 gives 0.
TEST(SdlKeys, KeepTheTraditionalCodes) {
    const struct {
        SDL_Keycode sdl;
        int vk;
    } cases[] = {
        {SDLK_LSHIFT, 16}, {SDLK_RSHIFT, 16}, {SDLK_LCTRL, 17},  {SDLK_RALT, 18},
        {SDLK_F1, 112},    {SDLK_F4, 115},    {SDLK_F12, 123},   {SDLK_a, 'A'},
        {SDLK_z, 'Z'},     {SDLK_0, '0'},     {SDLK_RETURN, 13}, {SDLK_ESCAPE, 27},
        {SDLK_LEFT, 37},   {SDLK_DOWN, 40},   {SDLK_TAB, 9},     {SDLK_F13, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detail::VirtualKeyFromSdl(c.sdl), c.vk) << c.sdl;
}

TEST(CursorPatterns, AreSquareWithTheHotSpotOnTheOutline) {
    for (const detail::CursorPattern* pattern :
         {&detail::HandCursorPattern(), &detail::DraggingHandCursorPattern()}) {
        for (const char* row : pattern->rows)
            ASSERT_EQ(std::strlen(row), 32u);
        // Rows are indexed by hotY and columns by hotX, and that cell must be part of the drawn
        // outline.
        EXPECT_NE(pattern->rows[size_t(pattern->hotY)][pattern->hotX], ' ');
    }
    EXPECT_EQ(detail::HandCursorPattern().hotX, 11);
    EXPECT_EQ(detail::HandCursorPattern().hotY, 4);
    EXPECT_EQ(detail::DraggingHandCursorPattern().hotX, 15);
    EXPECT_EQ(detail::DraggingHandCursorPattern().hotY, 10);
}

} // namespace
} // namespace Quilo
