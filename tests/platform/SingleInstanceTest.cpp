// One running copy per user: the lock, asking the first copy forward, and a lock file
// that cannot be made.
#include "platform/SingleInstance.h"

#include "../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Quilo {
namespace {

class SingleInstanceTest : public ::testing::Test {
  protected:
    void SetUp() override { setenv("XDG_RUNTIME_DIR", folder.Root().c_str(), 1); }
    testing::ScratchFolder folder;
};

TEST_F(SingleInstanceTest, OnlyTheFirstCopyHoldsTheLockUntilItEnds) {
    auto first = std::make_unique<SingleInstance>("Game (DEMO)");
    EXPECT_TRUE(first->IsFirst());
    EXPECT_FALSE(SingleInstance("Game (DEMO)").IsFirst());
    EXPECT_TRUE(SingleInstance("Other Game").IsFirst());
    first.reset();
    EXPECT_TRUE(SingleInstance("Game (DEMO)").IsFirst());
}

TEST_F(SingleInstanceTest, ALaterCopyAsksTheFirstForwardOnce) {
    SingleInstance first("Game");
    EXPECT_FALSE(first.TakeNotify());
    SingleInstance later("Game");
    ASSERT_FALSE(later.IsFirst());
    EXPECT_TRUE(later.NotifyFirst());
    EXPECT_TRUE(first.TakeNotify());
    EXPECT_FALSE(first.TakeNotify());
}

// A killed run leaves its socket behind (only its lock goes with it): the next first copy
// must still be the one a later copy reaches.
TEST_F(SingleInstanceTest, ASocketLeftByAKilledRunDoesNotKeepTheNextOneUnreachable) {
    const std::string stale = (folder.Root() / "Game.sock").string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(stale.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, stale.c_str(), stale.size() + 1);
    const int killedRun = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(killedRun, 0);
    ASSERT_EQ(::bind(killedRun, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(killedRun);
    ASSERT_TRUE(std::filesystem::exists(stale));

    SingleInstance first("Game");
    ASSERT_TRUE(first.IsFirst());
    SingleInstance later("Game");
    ASSERT_FALSE(later.IsFirst());
    EXPECT_TRUE(later.NotifyFirst());
    EXPECT_TRUE(first.TakeNotify());
}

// Whatever the lock file says, only our own running copy is asked forward: a process id
// planted in it is never signalled.
TEST_F(SingleInstanceTest, APlantedProcessIdIsNeverSignalled) {
    const pid_t bystander = ::fork();
    ASSERT_GE(bystander, 0);
    if (bystander == 0) {
        ::pause(); // SIGUSR1 would end this process
        ::_exit(0);
    }
    SingleInstance first("Game");
    std::ofstream(folder.Root() / "Game.lock") << bystander << "\n";
    SingleInstance later("Game");
    ASSERT_FALSE(later.IsFirst());
    later.NotifyFirst();
    EXPECT_TRUE(first.TakeNotify());
    ::usleep(100 * 1000);
    int status = 0;
    EXPECT_EQ(::waitpid(bystander, &status, WNOHANG), 0) << "the bystander was signalled";
    ::kill(bystander, SIGKILL);
    ::waitpid(bystander, &status, 0);
}

// The lock is never made through a link planted where it goes, nor in a folder that
// others may write into; without XDG_RUNTIME_DIR a private folder of ours is made.
TEST_F(SingleInstanceTest, TheLockIsMadeOnlyWhereNobodyElseCanReach) {
    const auto victim = folder.Root() / "victim.txt";
    std::ofstream(victim) << "keep";
    std::filesystem::create_symlink(victim, folder.Root() / "Game.lock");
    {
        SingleInstance first("Game");
        SingleInstance second("Game");
        EXPECT_TRUE(second.IsFirst()); // no lock could be made: every copy runs
    }
    EXPECT_EQ((std::stringstream() << std::ifstream(victim).rdbuf()).str(), "keep");

    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", folder.Root().c_str(), 1);
    const auto own = folder.Root() / ("zubbos-" + std::to_string(::getuid()));
    {
        SingleInstance first("Game");
        EXPECT_FALSE(SingleInstance("Game").IsFirst());
        struct stat info {};
        ASSERT_EQ(::lstat(own.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_TRUE(std::filesystem::is_regular_file(own / "Game.lock"));
    }
    // A folder of that name that others can write into is not used.
    std::filesystem::permissions(own, std::filesystem::perms::all);
    SingleInstance first("Other");
    EXPECT_TRUE(SingleInstance("Other").IsFirst());
    EXPECT_FALSE(std::filesystem::exists(own / "Other.lock"));
    unsetenv("TMPDIR");
}

// Write access for the group alone is enough to plant a link or a lock of one's own: such
// a runtime folder is refused like one open to everybody.
TEST_F(SingleInstanceTest, ARuntimeFolderOthersCanWriteIntoIsNotUsed) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        fs::perms extra;
    } cases[] = {
        {"group", fs::perms::group_write | fs::perms::group_read | fs::perms::group_exec},
        {"others", fs::perms::others_write | fs::perms::others_exec},
    };
    for (const auto& c : cases) {
        const auto runtime = folder.Root() / c.name;
        fs::create_directory(runtime);
        fs::permissions(runtime, fs::perms::owner_all | c.extra);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        SingleInstance first("Game");
        EXPECT_TRUE(SingleInstance("Game").IsFirst()) << c.name;
        EXPECT_FALSE(fs::exists(runtime / "Game.lock")) << c.name;
    }
}

TEST_F(SingleInstanceTest, WithoutALockFileEveryCopyRuns) {
    // Something that is not a file stands where the lock would go.
    std::filesystem::create_directory(folder.Root() / "Game.lock");
    SingleInstance first("Game");
    SingleInstance second("Game");
    EXPECT_TRUE(first.IsFirst());
    EXPECT_TRUE(second.IsFirst());
    EXPECT_FALSE(second.NotifyFirst()); // nobody to ask: nothing happens
    EXPECT_FALSE(first.TakeNotify());
}

} // namespace
} // namespace Quilo
