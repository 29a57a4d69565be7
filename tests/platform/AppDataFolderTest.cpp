#include "platform/AppDataFolder.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Quilo {
namespace {

TEST(AppDataFolderTest, BuildsAndCreatesTheFolderUnderXdgDataHome) {
    const testing::ScratchFolder scratch;
    const auto home = scratch.Root() / "data";
    ASSERT_EQ(::setenv("XDG_DATA_HOME", home.c_str(), 1), 0);
    EXPECT_EQ(AppDataFolder("Tolbrek", "Zubbos3"), (home / "Tolbrek/Zubbos3/").string());
    EXPECT_EQ(AppDataFolder("", "Zubbos3"), (home / "Zubbos3/").string());
    // Made private to the user, whatever the umask allows.
    for (const char* made : {"", "Tolbrek", "Tolbrek/Zubbos3", "Zubbos3"}) {
        struct stat info {};
        ASSERT_EQ(::stat((home / made).c_str(), &info), 0) << made;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << made;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
}

TEST(AppDataFolderTest, NoFolderWhereAFileStandsInTheWay) {
    const testing::ScratchFolder scratch;
    std::ofstream(scratch.Root() / "data") << "not a folder";
    ASSERT_EQ(::setenv("XDG_DATA_HOME", (scratch.Root() / "data").c_str(), 1), 0);
    EXPECT_EQ(AppDataFolder("Tolbrek", "Zubbos3"), "");
    ASSERT_EQ(::setenv("XDG_DATA_HOME", (scratch.Root() / "data/x").c_str(), 1), 0);
    EXPECT_EQ(AppDataFolder("", "Zubbos3"), "");
}

// The XDG rules: a relative XDG_DATA_HOME is ignored (it would name a folder inside
// wherever the program runs, the game's own data folder); the home's ~/.local/share is
// used instead. Naming the folder makes nothing.
TEST(AppDataFolderTest, ARelativeDataHomeIsIgnored) {
    const testing::ScratchFolder scratch;
    ASSERT_EQ(::setenv("XDG_DATA_HOME", "reldata", 1), 0);
    ASSERT_EQ(::setenv("HOME", (scratch.Root() / "home").c_str(), 1), 0);
    const std::string expected = (scratch.Root() / "home/.local/share/Zubbos3/").string();
    EXPECT_EQ(AppDataFolderPath("", "Zubbos3"), expected);
    EXPECT_FALSE(std::filesystem::exists(scratch.Root() / "home"));
    EXPECT_EQ(AppDataFolder("", "Zubbos3"), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    EXPECT_FALSE(std::filesystem::exists(scratch.Root() / "reldata"));
    // Without HOME the account's home is taken: a path from the root, never a relative one.
    ASSERT_EQ(::unsetenv("HOME"), 0);
    const std::string fallback = AppDataFolderPath("", "Zubbos3");
    EXPECT_TRUE(fallback.empty() || fallback[0] == '/') << fallback;
}

} // namespace
} // namespace Quilo
