// The developer keys' picture files: screenshot numbers that never overflow nor overwrite,
// and an image dump that lists an image without pixels instead of failing on it.
#include "framework/devtools/Screenshot.h"
#include "graphics/MemoryImage.h"

#include "../../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Quilo {
namespace {

namespace fs = std::filesystem;

// NextScreenshotNumber only counts names of the form image<number>.png. Leading zeros are read, so
// image007 counts as 7. A sign, letters or a number beyond int range do not count, so the third
// case gives 7 + 1 = 8. When int's largest value is taken, the lowest unused number is returned
// instead, here 3.
TEST(Screenshot, TheNextNumberFollowsTheHighestWithoutOverflow) {
    const struct {
        std::vector<const char*> files;
        int next;
    } cases[] = {
        {{}, 1},
        {{"image1.png", "image7.png", "image3.png", "other9.png", "image9.jpg"}, 8},
        {{"image007.png", "image-12.png", "imagex.png", "image99999999999.png"}, 8},
        // At the top of the numbers the lowest free one is used instead.
        {{"image2147483647.png", "image1.png", "image2.png", "image4.png"}, 3},
    };
    for (const auto& c : cases) {
        // The files are created by relative name, so they land in the scratch folder only while it
        // is the working directory.
        const testing::ScratchFolder scratch;
        for (const char* name : c.files)
            std::ofstream(name) << "x";
        // The size of the file list tells which case failed.
        EXPECT_EQ(NextScreenshotNumber(scratch.Root().string()), c.next) << c.files.size();
    }
}

TEST(Screenshot, NeverWritesOverAFileThatIsThere) {
    const testing::ScratchFolder scratch;
    fs::create_directory("_screenshots");
    // Taking int's largest value forces the lowest-free choice, and image1 being taken makes the
    // first save image2.
    std::ofstream("_screenshots/image2147483647.png") << "keep";
    std::ofstream("_screenshots/image1.png") << "keep";
    MemoryImage screen;
    screen.Create(4, 3);
    // SaveScreenshot appends "_screenshots/..." straight onto the folder, so the folder needs its
    // trailing slash.
    const std::string folder = scratch.Root().string() + "/";
    EXPECT_EQ(SaveScreenshot(folder, screen), folder + "_screenshots/image2.png");
    EXPECT_EQ(SaveScreenshot(folder, screen), folder + "_screenshots/image3.png");
    for (const char* kept : {"_screenshots/image2147483647.png", "_screenshots/image1.png"}) {
        std::stringstream text;
        text << std::ifstream(kept).rdbuf();
        EXPECT_EQ(text.str(), "keep") << kept;
    }
    // Without a per-user folder nothing is written at all.
    EXPECT_EQ(SaveScreenshot("", screen), "");
    // image4 is the number a save would have taken next.
    EXPECT_FALSE(fs::exists(fs::path("_screenshots") / "image4.png"));
}

// The empty image has no pixels, so it is listed as 0x0 without a png. Files are numbered by
// position in the list, so the small image is still img0001.
TEST(ImageDump, AnImageWithoutPixelsIsListedWithoutAPicture) {
    const testing::ScratchFolder scratch;
    MemoryImage empty;
    MemoryImage small;
    small.Create(2, 2);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(DumpImages(scratch.Root().string() + "/", {{&empty, DescribeImage(empty, 32)},
                                                           {&small, DescribeImage(small, 32)}}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    std::stringstream html;
    html << std::ifstream("_dump/imagelist.html").rdbuf();
    EXPECT_EQ(html.str().find("img0000.png"), std::string::npos) << html.str();
    EXPECT_NE(html.str().find("0x0"), std::string::npos);
    EXPECT_NE(html.str().find("img0001.png"), std::string::npos);
    EXPECT_FALSE(fs::exists("_dump/img0000.png"));
    EXPECT_TRUE(fs::exists("_dump/img0001.png"));
}

} // namespace
} // namespace Quilo
