#include "PakTool.h"

#include "files/FileTime.h"
#include "files/PakFormat.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Quilo::PakTool {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A fresh working directory with a small tree to pack.
class PakToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories("Data/Gfx");
        std::ofstream("Data/Gfx/Ring.png", std::ios::binary) << "ring-bytes";
        std::ofstream("Data/fonts.txt", std::ios::binary) << "font\r\n";
        // 2001-09-09 01:46:40 UTC.
        fs::last_write_time("Data/Gfx/Ring.png", FromArchiveTime(126'444'736'000'000'000));
    }
    int Tool(const std::vector<std::string>& arguments) {
        out_.str("");
        error_.str("");
        return PakTool::Run(arguments, out_, error_);
    }

    Quilo::testing::ScratchFolder scratch_;
    std::ostringstream out_;
    std::ostringstream error_;
};

TEST_F(PakToolTest, CreateListExtractRoundTrip) {
    ASSERT_EQ(Tool({"create", "main.pak", "Data"}), 0) << error_.str();
    ASSERT_EQ(Tool({"list", "main.pak"}), 0) << error_.str();
    std::istringstream lines(out_.str());
    std::string first;
    std::string second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(first, "        10 2001-09-09 01:46:40 Data\\Gfx\\Ring.png");
    EXPECT_EQ(second.substr(0, 10), "         6");
    EXPECT_EQ(second.substr(31), "Data\\fonts.txt");

    ASSERT_EQ(Tool({"extract", "main.pak", "out"}), 0) << error_.str();
    EXPECT_EQ(Contents("out/Data/Gfx/Ring.png"), "ring-bytes");
    EXPECT_EQ(Contents("out/Data/fonts.txt"), "font\r\n");
    EXPECT_EQ(fs::last_write_time("out/Data/Gfx/Ring.png"),
              fs::last_write_time("Data/Gfx/Ring.png"));
}

TEST_F(PakToolTest, ExtractRefusesNamesLeavingTheFolder) {
    const auto bytes = [](const char* text) {
        return std::vector<uint8_t>(text, text + std::strlen(text));
    };
    ASSERT_TRUE(WritePakArchive("evil.pak", {{"..\\escaped.txt", 0, bytes("no")},
                                             {"\\rooted.txt", 0, bytes("no")},
                                             {"fine\\kept.txt", 0, bytes("yes")}}));
    EXPECT_EQ(Tool({"extract", "evil.pak", "out"}), 1);
    EXPECT_FALSE(fs::exists("escaped.txt"));
    EXPECT_FALSE(fs::exists("/rooted.txt"));
    EXPECT_EQ(Contents("out/fine/kept.txt"), "yes");
}

// A link inside the target folder is never followed: out/sub -> ../victim must not let
// "sub\\b.txt" land in victim/.
TEST_F(PakToolTest, ExtractNeverWritesThroughALinkedFolder) {
    const auto bytes = [](const char* text) {
        return std::vector<uint8_t>(text, text + std::strlen(text));
    };
    ASSERT_TRUE(WritePakArchive("evil.pak", {{"sub\\b.txt", 0, bytes("no")},
                                             {"deep\\sub\\c.txt", 0, bytes("no")},
                                             {"fine\\kept.txt", 0, bytes("yes")}}));
    fs::create_directories("victim");
    fs::create_directories("out/deep");
    std::error_code linkError;
    fs::create_directory_symlink("../victim", "out/sub", linkError);
    // Windows makes folder links only for administrators or in developer mode, wine not at
    // all: there the refusal cannot be shown.
    if (linkError) GTEST_SKIP() << "this system makes no folder links: " << linkError.message();
    fs::create_directory_symlink("../../victim", "out/deep/sub");
    EXPECT_EQ(Tool({"extract", "evil.pak", "out"}), 1);
    EXPECT_TRUE(fs::is_empty("victim"));
    EXPECT_NE(error_.str().find("cannot write out/sub/b.txt"), std::string::npos) << error_.str();
    EXPECT_EQ(Contents("out/fine/kept.txt"), "yes");
}

// Names are stored relative to the working folder, which is what the game looks them up
// against: a folder given by an absolute path inside it is stored the same as a relative
// one, and a folder outside it is refused instead of storing "..\\" names.
TEST_F(PakToolTest, CreateStoresOnlyNamesBelowTheWorkingFolder) {
    const std::string absolute = (fs::current_path() / "Data").string();
    ASSERT_EQ(Tool({"create", "abs.pak", absolute}), 0) << error_.str();
    ASSERT_EQ(Tool({"list", "abs.pak"}), 0);
    EXPECT_NE(out_.str().find(" Data\\Gfx\\Ring.png\n"), std::string::npos) << out_.str();

    fs::create_directory("inner");
    fs::current_path("inner");
    for (const std::string& outside : {std::string("../Data"), absolute}) {
        EXPECT_EQ(Tool({"create", "out.pak", outside}), 1) << outside;
        EXPECT_NE(error_.str().find("lies outside it"), std::string::npos) << error_.str();
        EXPECT_FALSE(fs::exists("out.pak"));
    }
    fs::current_path("..");
}

TEST_F(PakToolTest, BadArchivesAndUsage) {
    std::ofstream("junk.pak", std::ios::binary) << "not an archive";
    ASSERT_EQ(Tool({"create", "main.pak", "Data"}), 0);
    fs::resize_file("main.pak", fs::file_size("main.pak") - 1);
    const struct {
        std::vector<std::string> arguments;
        int result;
    } cases[] = {
        {{"list", "junk.pak"}, 1},
        {{"list", "missing.pak"}, 1},
        {{"list", "main.pak"}, 1}, // truncated: lists what it holds whole
        {{"extract", "junk.pak", "out"}, 1},
        {{"create", "x.pak", "no-such-folder"}, 1},
        {{}, 2},
        {{"list"}, 2},
        {{"create", "x.pak"}, 2},
        {{"unpack", "main.pak", "out"}, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tool(c.arguments), c.result) << ::testing::PrintToString(c.arguments);
}

} // namespace
} // namespace Quilo::PakTool
