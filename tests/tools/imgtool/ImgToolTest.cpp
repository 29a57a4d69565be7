/*
 * Tests the image tool's read command by running ImgTool::Run in a scratch folder and capturing
 * its output and error streams. SetUp creates Gfx before each test, and Tool clears both streams
 * so each check sees only that call's output. The tests cover a loose PNG with an
 * underscore-prefixed companion, a missing image, a wrong argument count, and a PNG packed inside
 * main.pak.
 */
#include "ImgTool.h"

#include "files/PakFormat.h"
#include "graphics/ImageFile.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Quilo::ImgTool {
namespace {

namespace fs = std::filesystem;

class ImgToolTest : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories("Gfx"); }
    int Tool(const std::vector<std::string>& arguments) {
        out_.str("");
        error_.str("");
        return ImgTool::Run(arguments, out_, error_);
    }

    Quilo::testing::ScratchFolder scratch_;
    std::ostringstream out_;
    std::ostringstream error_;
};

TEST_F(ImgToolTest, ReadsLikeTheGameAndWritesPng) {
    ASSERT_TRUE(ImageLib::SavePng("Gfx/Ring.png", {2, 1, {0xFF102030, 0xFF405060}}));
    ASSERT_TRUE(ImageLib::SavePng("Gfx/_Ring.png", {2, 1, {0xFF000080, 0xFF0000FF}}));
    ASSERT_EQ(Tool({"read", "Gfx/Ring", "out.png"}), 0) << error_.str();
    EXPECT_EQ(out_.str(), "2x1\n");
    const auto written = ImageLib::ReadImageFile("out.png", false);
    ASSERT_NE(written, nullptr);
    // The companion's low byte becomes the alpha of the matching pixel, so 0xFF102030 becomes
    // 0x80102030 and 0xFF405060 keeps 0xFF.
    EXPECT_EQ(written->bits, (std::vector<uint32_t>{0x80102030, 0xFF405060}));

    EXPECT_EQ(Tool({"read", "Gfx/Missing", "none.png"}), 1);
    const std::string message = out_.str();
    // The failure is reported as exactly one line on the output stream, with status 1.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
    EXPECT_FALSE(fs::exists("none.png"));
    EXPECT_EQ(Tool({"read", "Gfx/Ring"}), 2);
}

TEST_F(ImgToolTest, ReadsFromTheGameArchive) {
    ASSERT_TRUE(ImageLib::SavePng("loose.png", {1, 1, {0xFFABCDEF}}));
    std::ifstream in("loose.png", std::ios::binary);
    const std::vector<uint8_t> png{std::istreambuf_iterator<char>(in), {}};
    ASSERT_TRUE(WritePakArchive("main.pak", {{"Data\\Gfx\\Packed.png", 0, png}}));
    // The archive stores the name with backslashes, yet the tool finds it from a forward-slash
    // path.
    ASSERT_EQ(Tool({"read", "Data/Gfx/Packed", "out.png"}), 0) << out_.str();
    EXPECT_EQ(out_.str(), "1x1\n");
}

} // namespace
} // namespace Quilo::ImgTool
