/*
 * Tests the developer keys and the tools behind them, driving a test application with window
 * messages. Ctrl+Alt+D turns the keys on. After that, F10 steps or slows the update loop, F11
 * saves numbered PNG screenshots in the per-user folder, F2 prints timings of the loop phases, F3
 * shows the frame rate, and Alt+R checks the font descriptors. Separate tests cover the frame-rate
 * box's text and drawing, the image report and dump, and GroupThousands.
 */
#include "../TestApp.h"
#include "files/PakFormat.h"
#include "files/PakInterface.h"
#include "framework/devtools/FpsDisplay.h"
#include "framework/devtools/ImageReport.h"
#include "framework/devtools/Screenshot.h"
#include "graphics/ImageFile.h"
#include "graphics/MemoryImage.h"
#include "platform/AppDataFolder.h"
#include "platform/VirtualKeys.h"

#include "../../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Quilo {
namespace {

using test::TestApp;

// Function-key codes are consecutive from F1, so F10 is F1 plus 9.
constexpr int kVkF2 = kVkF1 + 1;
constexpr int kVkF3 = kVkF1 + 2;
constexpr int kVkF10 = kVkF1 + 9;
constexpr int kVkF11 = kVkF1 + 10;

// Keys reach the application as window messages, the way the window delivers them.
struct KeyApp : TestApp {
    // Once the message is handled, deferred messages are dispatched until none is left, so
    // whatever a key does has finished before the test looks at the state.
    void Send(MessageType type, int key) {
        HandleWindowMessage({type, uint64_t(key), 0});
        while (DispatchDeferredMessage()) {
        }
    }
    void Press(int key) {
        Send(MessageType::KeyDown, key);
        Send(MessageType::KeyUp, key);
    }
    // A key pressed while `modifiers` are held.
    void Chord(std::initializer_list<int> modifiers, int key) {
        // The modifiers go down in order, the key is pressed and released, and then the modifiers
        // are released in the same order.
        for (int m : modifiers)
            Send(MessageType::KeyDown, m);
        Press(key);
        for (int m : modifiers)
            Send(MessageType::KeyUp, m);
    }
    void EnableDebugKeys() { Chord({kVkControl, kVkMenu}, 'D'); }
};

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DevKeys, OnlyWorkAfterCtrlAltD) {
    KeyApp app;
    app.Press(kVkF10);
    // Before Ctrl+Alt+D, F10 is ignored and single-step mode stays at 0.
    EXPECT_EQ(app.singleStepMode, 0);
    app.EnableDebugKeys();
    EXPECT_TRUE(app.DebugKeysEnabled());
    app.Press(kVkF10);
    EXPECT_EQ(app.singleStepMode, 1);
    app.Chord({kVkShift}, kVkF10);
    EXPECT_EQ(app.singleStepMode, 0);
    app.Chord({kVkControl}, kVkF10);
    // Each Ctrl+F10 switches the update speed between a quarter and full speed.
    EXPECT_EQ(app.updateMultiplier, 0.25);
    app.Chord({kVkControl}, kVkF10);
    EXPECT_EQ(app.updateMultiplier, 1.0);
}

TEST(DevKeys, F11WritesTheScreenImageAsTheNextNumberedPng) {
    const testing::ScratchFolder scratch;
    ::setenv("XDG_DATA_HOME", scratch.Root().c_str(), 1);
    // Where this system keeps per-user files: the variable above on Linux, %APPDATA% on
    // Windows.
    const auto folder = std::filesystem::path(AppDataFolderPath("", "Product")) / "_screenshots";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Of these files, only image7.png has a numbered PNG name. The .jpg, the non-numeric suffix
    // and the bare name are passed over, so the two presses write image8.png and image9.png.
    for (const char* name : {"image7.png", "image12.jpg", "imagefoo.png", "image.png"})
        std::ofstream(folder / name) << "x";

    KeyApp app;
    uint32_t* pixels = app.screen.GetPixels();
    // Every pixel differs and is opaque: even i = 63 gives 63 × 0x030507 = 0xBE3CB9, which stays
    // below the alpha byte.
    for (int i = 0; i < 64; ++i)
        pixels[i] = 0xFF000000u | uint32_t(i * 0x030507);
    pixels[5] = 0x80112233; // a translucent pixel keeps its alpha
    app.EnableDebugKeys();
    app.Press(kVkF11);
    app.Press(kVkF11);

    for (const char* name : {"image8.png", "image9.png"}) {
        const auto shot = ImageLib::ReadImageFile((folder / name).string(), false);
        ASSERT_TRUE(shot) << name;
        ASSERT_EQ(shot->width, 8);
        ASSERT_EQ(shot->height, 8);
        // The file must match the screen bit for bit, alpha included, so the PNG round trip has to
        // be lossless.
        EXPECT_TRUE(std::equal(shot->bits.begin(), shot->bits.end(), app.screen.GetPixels()))
            << name;
    }
}

TEST(DevKeys, F2MeasuresTheLoopPhasesUntilPressedAgain) {
    KeyApp app;
    app.EnableDebugKeys();
    // The first F2 starts measuring and the second one prints the results. Twenty updates in
    // between give each phase something to time.
    app.Press(kVkF2);
    app.FinishLoading();
    for (int i = 0; i < 20; ++i)
        app.RunUntilUpdate();
    ::testing::internal::CaptureStderr();
    app.Press(kVkF2);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Perf Results: Measured for"), std::string::npos) << printed;
    for (const char* phase : {"Update", "Draw", "Present"})
        EXPECT_NE(printed.find(phase), std::string::npos) << phase;
}

TEST(DevKeys, F3ShowsTheFrameRateInTheCorner) {
    KeyApp app;
    app.EnableDebugKeys();
    app.Press(kVkF3);
    app.FinishLoading();
    // The updates run so the display has counted frames before its text is checked.
    for (int i = 0; i < 150; ++i)
        app.RunUntilUpdate();
    ASSERT_NE(app.GetFpsDisplay(), nullptr);
    // rfind at position 0 only matches at the start, so this checks that the text begins with
    // "FPS: ".
    EXPECT_EQ(app.GetFpsDisplay()->Text().rfind("FPS: ", 0), 0u);
    app.Chord({kVkShift}, kVkF3);
    EXPECT_EQ(app.fpsMode, 1);
    app.Press(kVkF3);
    // A plain F3 while the display is showing turns it off again.
    EXPECT_EQ(app.GetFpsDisplay(), nullptr);
}

// An installed game keeps its fonts in main.pak only: Alt+R reads them from there as
// well as loose, each name once.
TEST(DevKeys, AltRReadsTheFontDescriptorsFromThePakAndLooseFiles) {
    const testing::ScratchFolder scratch;
    const auto text = [](const std::string& contents) {
        return std::vector<uint8_t>(contents.begin(), contents.end());
    };
    // The names inside the pak use backslashes. Both.txt is in the pak and also loose, and
    // Sheet.png is not a descriptor, so Packed, Both and Loose make the three expected reads.
    ASSERT_TRUE(
        WritePakArchive("main.pak", {{"Data\\fonts\\Packed.txt", 0, text("Define Size 12;")},
                                     {"Data\\fonts\\Both.txt", 0, text("Define Size 9;")},
                                     {"Data\\fonts\\Sheet.png", 0, text("png")}}));
    std::filesystem::create_directories("Data/fonts");
    std::ofstream("Data/fonts/Both.txt") << "Define Size 9;";
    std::ofstream("Data/fonts/Loose.txt") << "Define Size 10;";
    PakInterface pak;
    // The archive is mounted before the key is pressed.
    ASSERT_TRUE(pak.MountArchive("main.pak"));

    KeyApp app;
    app.EnableDebugKeys();
    ::testing::internal::CaptureStderr();
    app.Chord({kVkMenu}, 'R');
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Font descriptors in Data/fonts: 3 read, all good"), std::string::npos)
        << printed;
}

TEST(FpsDisplay, CountsFramesPerSecondOrShowsThePointer) {
    FpsDisplay fps;
    // Frames at 0, 20, …, 1000 ms are 51 calls within one second, hence "FPS: 51".
    for (uint32_t t = 0; t <= 1000; t += 20)
        fps.CountFrame(5000 + t, 0, 0, 0);
    EXPECT_EQ(fps.Text(), "FPS: 51");
    // With 1, 3, 4 as its last arguments, the display shows "3,4", the pointer position, in place
    // of the rate.
    fps.CountFrame(7000, 1, 3, 4);
    EXPECT_EQ(fps.Text(), "3,4");

    MemoryImage screen;
    screen.Create(200, 100);
    fps.DrawOnto(screen, 200, 100);
    const uint32_t* pixels = screen.GetPixels();
    // A 10-pixel margin puts the box's bottom-right pixel at column 200 − 10 − 1 = 189 and row 100
    // − 10 − 1 = 89. Column 190 is left unpainted.
    EXPECT_EQ(pixels[89 * 200 + 189], 0xFF000000u); // the box's bottom-right corner
    EXPECT_EQ(pixels[89 * 200 + 190], 0u);          // 10 pixels of margin
}

TEST(ImageDump, ListsEveryImageWithFormatAndFlags) {
    const testing::ScratchFolder scratch;
    MemoryImage plain;
    plain.Create(4, 2);
    plain.GetPixels()[0] = 0x80FF0000;
    plain.MarkPixelsChanged();
    // The pixels are materialised before the report, which is then expected to list the mBits
    // flag.
    plain.MaterialisePixels();
    MemoryImage palettised;
    palettised.Create(3, 3);
    palettised.GetPixels()[0] = 0xFF00FF00;
    palettised.MarkPixelsChanged();
    ASSERT_TRUE(palettised.ConvertToPalette());

    const ImageReport plainReport = DescribeImage(plain, 32);
    EXPECT_EQ(plainReport.format, "A8R8G8B8");
    // The expected size for this 4×2 image is (4·2 + 1)·4 = 36 bytes.
    EXPECT_EQ(plainReport.bytes, (4u * 2u + 1u) * 4u);
    EXPECT_NE(plainReport.flags.find("mBits"), std::string::npos);
    EXPECT_NE(plainReport.flags.find("HasAlpha"), std::string::npos);
    const ImageReport paletteReport = DescribeImage(palettised, 32);
    EXPECT_EQ(paletteReport.format, "Palette8");
    EXPECT_NE(paletteReport.flags.find("Palletized"), std::string::npos);
    // Describing the same image at 16 bits reports A4R4G4B4 in place of A8R8G8B8.
    EXPECT_EQ(DescribeImage(plain, 16).format, "A4R4G4B4");

    ASSERT_TRUE(DumpImages(scratch.Root().string() + "/",
                           {{&plain, plainReport}, {&palettised, paletteReport}}));
    // Each image gets a full PNG and a JPEG thumbnail, numbered from 0000 in the order the list
    // gives them.
    for (const char* name : {"img0000.png", "thumb0000.jpg", "img0001.png", "thumb0001.jpg"})
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path("_dump") / name)) << name;
    const std::string html = ReadAll("_dump/imagelist.html");
    // The page states the total of both reports' bytes, formatted by GroupThousands.
    EXPECT_NE(html.find("Total Image Allocation: " +
                        GroupThousands(plainReport.bytes + paletteReport.bytes)),
              std::string::npos);
    for (const std::string& cell : {std::string("4x2"), std::string("3x3"), plainReport.flags,
                                    paletteReport.flags, std::string("Palette8")})
        EXPECT_NE(html.find(cell), std::string::npos) << cell;
}

TEST(GroupThousandsTest, PutsACommaBeforeEachGroupOfThreeFromTheRight) {
    const std::pair<size_t, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {12345, "12,345"}, {1234567, "1,234,567"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(GroupThousands(value), text);
}

} // namespace
} // namespace Quilo

namespace Quilo {
namespace {

// The topmost black pixel of a column, or -1.
int TopmostBlack(MemoryImage& image, int column) {
    // Scans the column from row 0 downward and stops at the first opaque black pixel.
    for (int row = 0; row < image.GetHeight(); ++row) {
        if (image.GetPixels()[row * image.GetWidth() + column] == 0xFF000000u) return row;
    }
    return -1;
}

TEST(FpsDisplay, ShowsThePlaybackTimeLeftFifteenPixelsAboveTheRate) {
    FpsDisplay fps;
    MemoryImage plain;
    plain.Create(200, 100);
    fps.DrawOnto(plain, 200, 100);

    fps.SetDemoTimeLeft("00:01:30");
    EXPECT_EQ(fps.DemoTimeLeft(), "00:01:30");
    MemoryImage playing;
    playing.Create(200, 100);
    fps.DrawOnto(playing, 200, 100);
    // Column 189 is the box's right edge as the test above found it, so it must hold black before
    // the shift is measured.
    ASSERT_GE(TopmostBlack(plain, 189), 0);
    // The playback time line moves the box's top 15 pixels up.
    EXPECT_EQ(TopmostBlack(playing, 189), TopmostBlack(plain, 189) - 15);

    fps.SetDemoTimeLeft("");
    MemoryImage ended;
    ended.Create(200, 100);
    fps.DrawOnto(ended, 200, 100);
    // An empty time removes the extra line, and the box returns to its plain height.
    EXPECT_EQ(TopmostBlack(ended, 189), TopmostBlack(plain, 189));
}

} // namespace
} // namespace Quilo
