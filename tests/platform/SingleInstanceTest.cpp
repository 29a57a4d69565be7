// One running copy per user: the lock, asking the first copy forward, and a lock file
// that cannot be made.
#include "platform/SingleInstance.h"

#include "../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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
    later.NotifyFirst();
    EXPECT_TRUE(first.TakeNotify());
    EXPECT_FALSE(first.TakeNotify());
}

TEST_F(SingleInstanceTest, WithoutALockFileEveryCopyRuns) {
    // Something that is not a file stands where the lock would go.
    std::filesystem::create_directory(folder.Root() / "Game.lock");
    SingleInstance first("Game");
    SingleInstance second("Game");
    EXPECT_TRUE(first.IsFirst());
    EXPECT_TRUE(second.IsFirst());
    second.NotifyFirst(); // nobody to ask: nothing happens
    EXPECT_FALSE(first.TakeNotify());
}

} // namespace
} // namespace Quilo
