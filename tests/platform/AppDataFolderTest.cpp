#include "platform/AppDataFolder.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace Quilo {
namespace {

TEST(AppDataFolderTest, BuildsAndCreatesTheFolderUnderXdgDataHome) {
    const testing::ScratchFolder scratch;
    const auto home = scratch.Root() / "data";
    ASSERT_EQ(::setenv("XDG_DATA_HOME", home.c_str(), 1), 0);
    EXPECT_EQ(AppDataFolder("Tolbrek", "Zubbos3"), (home / "Tolbrek/Zubbos3/").string());
    EXPECT_TRUE(std::filesystem::is_directory(home / "Tolbrek/Zubbos3"));
    EXPECT_EQ(AppDataFolder("", "Zubbos3"), (home / "Zubbos3/").string());
}

} // namespace
} // namespace Quilo
