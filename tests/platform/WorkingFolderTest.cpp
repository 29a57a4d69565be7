// The working folder by UTF-8 name, whatever script the name is in.
#include "platform/WorkingFolder.h"

#include "../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace Quilo {
namespace {

namespace fs = std::filesystem;

// u8string yields char8_t, so its bytes are copied one by one into a std::string holding the same
// UTF-8.
std::string Utf8(const fs::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

TEST(WorkingFolder, IsEnteredAndNamedInUtf8) {
    const testing::ScratchFolder scratch;
    const fs::path folder = scratch.Root() / u8"Jeux-données ζ";
    fs::create_directory(folder);
    ASSERT_TRUE(ChangeWorkingFolder(Utf8(folder)));
    EXPECT_EQ(fs::current_path(), folder);
    const std::string named = WorkingFolder();
    // The name comes back as UTF-8 bytes and is rebuilt into a path the same way, so it must match
    // the folder that was entered.
    EXPECT_EQ(fs::path(std::u8string(named.begin(), named.end())), folder);
}

TEST(WorkingFolder, AFailedChangeStaysWhereItWas) {
    const testing::ScratchFolder scratch;
    // errno is cleared first, so an ENOENT can only have come from the failed change.
    errno = 0;
    EXPECT_FALSE(ChangeWorkingFolder(Utf8(scratch.Root() / u8"não")));
    EXPECT_EQ(errno, ENOENT);
    // The scratch root is already the working folder, and a change to a missing folder must leave
    // it there.
    EXPECT_EQ(fs::current_path(), scratch.Root());
}

} // namespace
} // namespace Quilo
