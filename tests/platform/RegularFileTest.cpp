// Opening files from outside: only regular files, and never blocking on a special one.
#include "platform/RegularFile.h"
#include "platform/MappedFile.h"

#include "../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Quilo {
namespace {

// Each path is tried through both OpenRegularFile and MappedFile::Open, and the two must agree.
TEST(RegularFile, OpensOnlyRegularFilesAndNeverBlocks) {
    const testing::ScratchFolder scratch;
    std::ofstream("plain.txt") << "abc";
    std::filesystem::create_symlink("plain.txt", "link.txt");
    // An ordinary open for reading on a FIFO waits for a writer, so this case would hang the test
    // if it were not refused.
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    std::filesystem::create_directory("folder");
    const struct {
        const char* path;
        bool opens;
    } cases[] = {{"plain.txt", true}, {"link.txt", true}, {"fifo", false},
                 {"folder", false},   {"missing", false}, {"/dev/null", false}};
    for (const auto& c : cases) {
        std::FILE* file = OpenRegularFile(c.path);
        EXPECT_EQ(file != nullptr, c.opens) << c.path;
        if (file) {
            // The fourth zero byte ends the three bytes read, so they can be compared as a string.
            char text[4] = {};
            EXPECT_EQ(std::fread(text, 1, 3, file), 3u) << c.path;
            EXPECT_STREQ(text, "abc");
            std::fclose(file);
        }
        EXPECT_EQ(MappedFile::Open(c.path) != nullptr, c.opens) << c.path;
    }
    // errno is cleared so the check below sees the value set by this call, EINVAL for a path that
    // is not a regular file.
    errno = 0;
    EXPECT_LT(OpenRegularFileDescriptor("fifo"), 0);
    EXPECT_EQ(errno, EINVAL);
}

} // namespace
} // namespace Quilo
