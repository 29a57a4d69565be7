// The crash window's picture without the window, for tests of what it shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quilo::detail {

inline constexpr int kCrashWindowWidth = 400;
inline constexpr int kCrashWindowHeight = 300;

// The window's picture as first shown (kCrashWindowWidth x kCrashWindowHeight 0xAARRGGBB
// pixels, row by row); `ownFont` as for ShowCrashWindow.
std::vector<uint32_t> DrawCrashWindow(const std::string& report, const std::string& savedLine,
                                      const std::string& ownFont);

} // namespace Quilo::detail
