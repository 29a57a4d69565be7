// SoundId: the game's 24 numbered sounds and the files they are loaded from. Every one
// of them lives in the application's music interface and is played by number; the board
// loads them all when the program starts (see GameAssets.h) and unloads them on quit.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

enum class SoundId : int32_t {
    BreakBlock = 0,
    Click = 1,
    Complete = 2,
    EggHatch = 3,
    Home1 = 4,
    Home2 = 5,
    Home3 = 6,
    Home4 = 7,
    Kzubbo = 8,
    Rotate = 9,
    Launch = 10,
    LetsDoIt = 11,
    Pop = 12,
    Prompt = 13,
    Put = 14,
    Select = 15,
    Slide = 16,
    Time = 17,
    Title = 18,
    Track1 = 19,
    Track2 = 20,
    Track3 = 21,
    Transport = 22,
    Tube = 23,
};

inline constexpr int kSoundCount = 24;

// Sound files by id. They are opened by the music library itself, so they must exist as
// loose files (never inside main.pak).
inline constexpr std::array<const char*, kSoundCount> kSoundPaths = {
    "Data/Sfx/Breakblock.ogg", "Data/Sfx/Click.ogg",     "Data/Sfx/Complete.ogg",
    "Data/Sfx/Egghatch.ogg",   "Data/Sfx/Home1.ogg",     "Data/Sfx/Home2.ogg",
    "Data/Sfx/Home3.ogg",      "Data/Sfx/Home4.ogg",     "Data/Sfx/Kzubbo.ogg",
    "Data/Sfx/Krotate.ogg",    "Data/Sfx/Launch.ogg",    "Data/Sfx/Letsdoit.ogg",
    "Data/Sfx/Pop.ogg",        "Data/Sfx/Prompt.ogg",    "Data/Sfx/Put.ogg",
    "Data/Sfx/Select.ogg",     "Data/Sfx/Slide.ogg",     "Data/Sfx/Time.ogg",
    "Data/Sfx/Title.ogg",      "Data/Sfx/Track1.ogg",    "Data/Sfx/Track2.ogg",
    "Data/Sfx/Track3.ogg",     "Data/Sfx/Transport.ogg", "Data/Sfx/Tube.ogg",
};

// The looped tune of a level: 19, 20, 21 cycling from level 1; levels outside 1 to 20
// have none.
constexpr std::optional<SoundId> LevelTrack(int32_t level) {
    if (level < 1 || level > 20) return std::nullopt;
    constexpr SoundId kTracks[3] = {SoundId::Track3, SoundId::Track1, SoundId::Track2};
    return kTracks[level % 3];
}
