// Linked into every test program: its video session ends after the last test, inside
// RUN_ALL_TESTS, as the game's ends before its main returns (platform/VideoSession.h).
#include "platform/VideoSession.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class VideoSessionOfTests : public ::testing::Environment {
  public:
    void TearDown() override { session_.reset(); }

  private:
    std::optional<Quilo::VideoSession> session_{std::in_place};
};

// GoogleTest owns the environment.
[[maybe_unused]] ::testing::Environment* const gVideoSession =
    ::testing::AddGlobalTestEnvironment(new VideoSessionOfTests);

} // namespace
