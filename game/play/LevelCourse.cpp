/*
 * Starts a level and carries it through its phases, drawing the home, rocket, passcode panel,
 * countdown, level name and banner each frame. StartLevel enters Intro, PhaseBanners turns Intro
 * into Playing, Countdown turns Playing into TimeUp at zero, and RocketAndCompletion sets Complete
 * once state.toSave is zero. Each phase change marks the Banners timer, and that timer times the
 * banners. HomeStep must run before RocketAndCompletion in a frame, because it sets homeX and
 * homeY, where the rocket stands.
 */
#include "game/play/LevelCourse.h"

#include "game/play/Creatures.h"
#include "game/play/Levels.h"
#include "game/play/PlayerTools.h"
#include "game/play/Tiles.h"

#include "graphics/Color.h"
#include "graphics/MemoryImage.h"
#include "graphics/Rect.h"

#include <array>
#include <string>

namespace {

// Drops by one each time the Countdown timer passes state.countdownInterval; at zero the level is
// lost.
constexpr int32_t kStartCountdown = 99;
// homePhase steps 0, 2 ... 12 and then back to 0, once per period; it offsets the cel numbers of
// the home's bottom cels.
constexpr int32_t kHomeAnimationPeriod = 15;
constexpr int32_t kHomeLastPhase = 12;
constexpr int32_t kBannerTime = 350;
constexpr int32_t kFlamePeriod = 2;
// Example: with homeY 600, the rocket top passes -160 once rocketRise exceeds 680, since 600 - 681
// - 80 = -161.
constexpr int32_t kRocketHeight = 80;
// The rocket's top must be this far above the screen before a click continues.
constexpr int32_t kRocketGoneTop = -160;
constexpr int32_t kFlameOffsetX = 16;
constexpr int32_t kFlameOffsetY = 32;
// With the pointer x above this, a press neither continues after a win nor shows the prompt at
// full white.
constexpr int32_t kContinueMaxMouseX = 846;
constexpr int kBannerX = 160;
constexpr int kBannerY = 320;
constexpr int kLevelNameX = 16;
constexpr int kLevelNameY = 32;
constexpr int kCountdownX = 870;
constexpr int kCountdownY = 274;
// Below 10 the green part rises by 6 each running frame, 0, 6 ... 252, and wraps to 0 once it is
// past 249.
constexpr int32_t kLowCountdown = 10;
constexpr int32_t kPulseStep = 6;
constexpr int32_t kPulseWrap = 249;

using Quilo::kBlack;
using Quilo::kWhite;
constexpr Quilo::Color kHalfBlack{0, 0, 0, 128};
constexpr Quilo::Color kHalfWhite{255, 255, 255, 128};

constexpr int RocketTop(const PlayState& state) {
    return state.homeY - state.rocketRise - kRocketHeight;
}

void StopLevelTunes(Board& board) {
    board.StopSound(SoundId::Track1);
    board.StopSound(SoundId::Track2);
    board.StopSound(SoundId::Track3);
}

// The won level's passcode sits on a plate of its own, under the banner and as wide as
// it, so that the text and the digits read the same over any floor, chute or switch:
// opaque, or the level shows through. Everything on it is centred on it.
constexpr Quilo::Rect kPasscodePlate{160, 484, 448, 202};
constexpr int kPlateCentreX = kPasscodePlate.x + kPasscodePlate.width / 2;
constexpr int kPlateBorder = 2;
constexpr Quilo::Color kPlateFill{20, 15, 46, 255};
constexpr Quilo::Color kPlateBorderColour{169, 159, 232, 255};

// The top and bottom strips span the full width and the side strips fit between them; the fill
// covers the 444 by 198 inside.
void DrawPasscodePlate(PlayFrame& frame) {
    const Quilo::Rect& plate = kPasscodePlate;
    frame.FillRect(plate.x, plate.y, plate.width, kPlateBorder, kPlateBorderColour);
    frame.FillRect(plate.x, plate.y + plate.height - kPlateBorder, plate.width, kPlateBorder,
                   kPlateBorderColour);
    frame.FillRect(plate.x, plate.y + kPlateBorder, kPlateBorder, plate.height - 2 * kPlateBorder,
                   kPlateBorderColour);
    frame.FillRect(plate.x + plate.width - kPlateBorder, plate.y + kPlateBorder, kPlateBorder,
                   plate.height - 2 * kPlateBorder, kPlateBorderColour);
    frame.FillRect(plate.x + kPlateBorder, plate.y + kPlateBorder, plate.width - 2 * kPlateBorder,
                   plate.height - 2 * kPlateBorder, kPlateFill);
}

// Shadowed text centred on the plate, its baseline at `y`.
void DrawPlateText(PlayFrame& frame, const char* text, int y, const Quilo::Color& color) {
    Quilo::ImageFont* font = frame.SmallFont();
    const int x = kPlateCentreX - PlayFrame::TextWidth(font, text) / 2;
    frame.DrawText(font, text, x - 1, y + 1, kBlack);
    frame.DrawText(font, text, x, y, color);
}

// The digits row is centred on x 384, and its half-black backing is drawn even when the level has
// no passcode. The prompt shows under the same rocket test that RocketAndCompletion makes before a
// click counts. It is dimmed when paused or with the pointer past x 846, the cases where that
// click is not taken.
void DrawPasscodePanel(PlayFrame& frame) {
    const GameState& state = frame.state;
    DrawPasscodePlate(frame);
    DrawPlateText(frame, "Planet Passcode", 518, kWhite);
    constexpr int kDigitsLeft = kPlateCentreX - kCellSize * kPasscodeLength / 2;
    frame.FillRect(kDigitsLeft, 566, kCellSize * kPasscodeLength, kCellSize, kHalfBlack);
    if (const Passcode* code = PasscodeForLevel(state.level)) {
        for (int i = 0; i < kPasscodeLength; ++i) {
            frame.DrawCel(kCelPasscodeDigitBase + (*code)[i], kDigitsLeft + kCellSize * i, 566);
        }
    }
    if (RocketTop(state) < kRocketGoneTop) {
        const bool overPanel = state.paused || frame.board.mouseX > kContinueMaxMouseX;
        DrawPlateText(frame, "Press Left Mouse Button", 664, overPanel ? kHalfWhite : kWhite);
    }
}

} // namespace

// ResetPlayState sets Playing, so Intro must be set after it; the intro banner's time counts from
// the mark made here.
void StartLevel(PlayFrame& frame) {
    GameState& state = frame.state;
    Board& board = frame.board;
    const PlayGrid* layout = LevelLayout(state.level);
    if (!layout) {
        // No level behind this number: leave for the title rather than play on an
        // undefined grid.
        state.screenEntering = true;
        state.screen = Screen::Title;
        return;
    }
    board.background.reset();
    // A copy: play works on state.playGrid while the built layout stays as compiled.
    state.playGrid = *layout;
    board.LoadPicture(board.background, PlanetPicture(state.level));
    state.screenEntering = false;

    ResetPlayState(frame);
    SpawnCreatures(state);

    state.phase = LevelPhase::Intro;
    frame.Timer(PlayTimer::Banners).Mark();
    board.PlaySound(SoundId::Prompt);
}

// Marking timers 2 to 11 keeps any of them from firing at once on the first frame against an older
// mark.
void ResetPlayState(PlayFrame& frame) {
    for (int timer = kFirstPlayTimerIndex; timer <= kLastPlayTimerIndex; ++timer) {
        frame.board.timers[timer].Mark();
    }
    PlayState& state = frame.state;
    state.countdown = kStartCountdown;
    state.homePhase = 0;
    state.launching = false;
    state.rocketRise = 0;
    state.flameFlicker = false;
    state.cursorBlink = 0;
    state.tool = kDirUp;
    state.phase = LevelPhase::Playing;
}

// The row-major scan meets the top-left cell of the 2 by 2 home first, stores its pixel position
// and draws all four quarters from it. With no home cell, homeX and homeY keep their earlier
// values.
void HomeStep(PlayFrame& frame) {
    GameState& state = frame.state;
    if (state.phase == LevelPhase::Playing && !state.paused &&
        TimerFires(frame.Timer(PlayTimer::Home), kHomeAnimationPeriod)) {
        state.homePhase = state.homePhase >= kHomeLastPhase ? 0 : state.homePhase + 2;
    }
    for (int index = 0; index < kGridCells; ++index) {
        if (state.playGrid[index] != kTileHome) continue;
        state.homeX = CellToPixel(index % kGridColumns);
        state.homeY = CellToPixel(index / kGridColumns);
        frame.DrawCel(kCelHomeTopLeft, state.homeX, state.homeY);
        frame.DrawCel(kCelHomeTopRight, state.homeX + kCellSize, state.homeY);
        frame.DrawCel(kCelHomeBottomLeft + state.homePhase, state.homeX, state.homeY + kCellSize);
        frame.DrawCel(kCelHomeBottomRight + state.homePhase, state.homeX + kCellSize,
                      state.homeY + kCellSize);
        return;
    }
}

// On the first frame with toSave at zero the phase is still Playing, so the sounds start only
// once. The block then repeats every frame: it re-marks the Banners timer, so Complete's banner
// never times out, and it draws the passcode panel.
void RocketAndCompletion(PlayFrame& frame) {
    GameState& state = frame.state;
    Board& board = frame.board;
    frame.DrawPicture(board.rocketImage.get(), state.homeX, RocketTop(state));
    if (state.rocketRise > 0) {
        if (TimerFires(frame.Timer(PlayTimer::RocketFlame), kFlamePeriod)) {
            state.flameFlicker = !state.flameFlicker;
        }
        frame.DrawCel(kCelRocketFlame + (state.flameFlicker ? 1 : 0), state.homeX + kFlameOffsetX,
                      state.homeY - state.rocketRise + kFlameOffsetY);
    }
    if (state.toSave == 0) {
        if (state.phase == LevelPhase::Playing) {
            board.PlaySound(SoundId::Complete);
            board.PlaySound(SoundId::Launch);
            StopLevelTunes(board);
        }
        state.launching = true;
        state.phase = LevelPhase::Complete;
        frame.Timer(PlayTimer::Banners).Mark();
        state.timerPulse = 0;
        DrawPasscodePanel(frame);
    }
    if (state.paused || !state.launching) return;

    // The rocket climbs one pixel a frame until its top is past -160; only then does a left press
    // at x 846 or less continue.
    if (RocketTop(state) >= kRocketGoneTop || !board.leftDown ||
        board.mouseX > kContinueMaxMouseX) {
        ++state.rocketRise;
        return;
    }
    // The press is used up here so the next screen does not act on it.
    board.leftDown = false;
    state.screenEntering = true;
    // After levels 1 and 2 the map opens on the next level; after level 3 the end screen follows.
    if (state.level < kLevelCount) {
        board.StopSoundAlways(SoundId::Launch);
        board.PlaySound(SoundId::Click);
        ++state.level;
        state.screen = Screen::Select;
    } else {
        state.screen = Screen::EndGame;
    }
}

// The tests short-circuit. The Countdown timer is measured and re-marked only in Playing while
// unpaused, countdown > 0 keeps the count from going below zero, and TimeUp is entered exactly
// once, when the decrement reaches zero. While launching, the timer still fires but the count
// holds.
void Countdown(PlayFrame& frame) {
    GameState& state = frame.state;
    Board& board = frame.board;
    if (state.phase == LevelPhase::Playing && !state.paused &&
        TimerFires(frame.Timer(PlayTimer::Countdown), state.countdownInterval) &&
        state.countdown > 0 && !state.launching && --state.countdown == 0) {
        state.phase = LevelPhase::TimeUp;
        frame.Timer(PlayTimer::Banners).Mark();
        state.timerPulse = 0;
        board.PlaySound(SoundId::Prompt);
        StopLevelTunes(board);
    }

    const std::string text = std::to_string(state.countdown);
    Quilo::ImageFont* font = frame.LargeFont();
    // A black outline: the text at the eight neighbouring positions.
    constexpr std::array<std::array<int, 2>, 8> kOutline = {
        {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
    for (const auto& offset : kOutline) {
        frame.DrawText(font, text.c_str(), kCountdownX + offset[0], kCountdownY + offset[1],
                       kBlack);
    }
    // At 10 and above the text is white and the pulse stays at 0, so at 9 the number starts from
    // plain red and turns toward yellow as the green rises.
    if (state.countdown < kLowCountdown) {
        frame.DrawText(font, text.c_str(), kCountdownX, kCountdownY,
                       Quilo::Color{255, state.timerPulse, 0, 255});
    } else {
        frame.DrawText(font, text.c_str(), kCountdownX, kCountdownY, kWhite);
        state.timerPulse = 0;
    }

    if (state.timerPulse > kPulseWrap) {
        state.timerPulse = 0;
    } else if (state.countdown > 0 && !state.launching && !state.paused) {
        state.timerPulse += kPulseStep;
    }
}

void LevelName(PlayFrame& frame) {
    const char* title = LevelTitle(frame.state.level);
    if (!title) return;
    // Opaque: at half strength the name read as grey on its plaque. Inset by the plaque's
    // margin, which the planet pictures draw whole on the screen from x 4.
    frame.DrawText(frame.SmallFont(), title, kLevelNameX - 1, kLevelNameY + 1, kBlack);
    frame.DrawText(frame.SmallFont(), title, kLevelNameX, kLevelNameY, kWhite);
}

// After 350 on the Banners timer, TimeUp becomes TimeUpEnd, whose banner gets its own 350 from the
// re-mark in TimerFires. TimeUpEnd goes to the title. Intro loops the level's tune, if it has one,
// and starts play. Complete and any other phase stay as they are.
void PhaseBanners(PlayFrame& frame) {
    GameState& state = frame.state;
    Board& board = frame.board;
    BoardTimer& timer = frame.Timer(PlayTimer::Banners);
    if (state.phase != LevelPhase::Playing && TimerFires(timer, kBannerTime)) {
        switch (state.phase) {
        case LevelPhase::TimeUp:
            state.phase = LevelPhase::TimeUpEnd;
            board.PlaySound(SoundId::Prompt);
            break;
        case LevelPhase::TimeUpEnd:
            state.titleMusicOn = false;
            state.screenEntering = true;
            state.screen = Screen::Title;
            break;
        case LevelPhase::Intro:
            board.PlaySound(SoundId::LetsDoIt);
            if (const auto tune = LevelTrack(state.level)) board.LoopSound(*tune);
            state.phase = LevelPhase::Playing;
            break;
        default:
            break;
        }
    }
    if (state.phase != LevelPhase::Playing) {
        // The banner cel is the phase's enum value less one, so the cels in the banner sheet
        // follow LevelPhase's order.
        frame.DrawBanner(static_cast<int>(state.phase) - 1, kBannerX, kBannerY);
    }
}
