// Passcodes: the three seven-digit planet passcodes. Play shows code n after level n is
// won; the options screen accepts the same code n and acts on it (level 2 and the map,
// level 3 and the map, or the end-of-game page). Digits are 1 to 5 (0 is an empty slot).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

inline constexpr int kPasscodeLength = 7;
inline constexpr int kPasscodeCount = 3;

using Passcode = std::array<int32_t, kPasscodeLength>;

inline constexpr std::array<Passcode, kPasscodeCount> kPasscodes = {{
    {3, 1, 4, 2, 5, 2, 1},
    {5, 2, 3, 1, 1, 4, 4},
    {2, 4, 5, 5, 3, 1, 3},
}};

// The code shown after winning `level` (1 to 3); none for any other level.
constexpr const Passcode* PasscodeForLevel(int32_t level) {
    if (level < 1 || level > kPasscodeCount) return nullptr;
    return &kPasscodes[level - 1];
}

// Index (0 to 2) of the code that all seven entered digits equal, if any.
constexpr std::optional<int> MatchPasscode(const Passcode& entered) {
    for (int i = 0; i < kPasscodeCount; ++i)
        if (entered == kPasscodes[i]) return i;
    return std::nullopt;
}
