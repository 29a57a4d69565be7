#include "game/Board.h"
#include "game/FrontScreens.h"
#include "game/GameApp.h"
#include "game/GameAssets.h"
#include "game/ScreenButtons.h"

#include "graphics/Graphics.h"
#include "graphics/ImageFont.h"
#include "graphics/MemoryImage.h"

#include <algorithm>
#include <array>

namespace {

constexpr HitBox kDifficultyLine = {306, 149, 736, 175};
constexpr HitBox kAutoContinueLine = {318, 216, 730, 241};

constexpr int kDigitCount = 5;
constexpr int32_t kKeypadLeft = 366;
constexpr int32_t kKeypadTop = 480;
constexpr int32_t kKeypadPitch = 64;
constexpr int32_t kDigitSize = 32;
constexpr int32_t kEntryLeft = 398;
constexpr int32_t kEntryTop = 528;

constexpr int32_t KeypadX(int digit) {
    return kKeypadLeft + kKeypadPitch * (digit - 1);
}

constexpr HitBox DigitBox(int digit) {
    return {KeypadX(digit), kKeypadTop, KeypadX(digit) + kDigitSize, kKeypadTop + kDigitSize};
}

// What each passcode does, by its index in kPasscodes.
struct PasscodeEffect {
    int32_t level;
    Screen target;
};
constexpr std::array<PasscodeEffect, kPasscodeCount> kPasscodeEffects = {{
    {2, Screen::Select},
    {3, Screen::Select},
    {1, Screen::EndGame},
}};

bool IsHarder() {
    return gameState.countdownInterval == kHarderCountdownInterval &&
           gameState.clockBonus == kHarderClockBonus;
}

bool IsNormal() {
    return gameState.countdownInterval == kNormalCountdownInterval &&
           gameState.clockBonus == kNormalClockBonus;
}

void ToggleDifficulty() {
    const bool harder = IsHarder();
    gameState.countdownInterval = harder ? kNormalCountdownInterval : kHarderCountdownInterval;
    gameState.clockBonus = harder ? kNormalClockBonus : kHarderClockBonus;
}

void ToggleAutoContinue() {
    gameState.autoContinue = !gameState.autoContinue;
    if (!gameState.autoContinue) gameState.level = 1;
}

// Stores the digit in the first empty slot; a code completed by it takes effect at once.
void EnterDigit(Board& board, int digit) {
    Passcode& digits = gameState.passcodeDigits;
    auto slot = std::find(digits.begin(), digits.end(), 0);
    if (slot == digits.end()) return;
    *slot = digit;
    if (slot == digits.begin()) return;
    if (std::optional<int> code = MatchPasscode(digits)) {
        const PasscodeEffect& effect = kPasscodeEffects[*code];
        gameState.level = effect.level;
        board.StopSound(SoundId::Title);
        SwitchScreen(effect.target);
    }
}

void UpdatePasscodeEntry(Board& board) {
    Passcode& digits = gameState.passcodeDigits;
    // A press after a full, unmatched entry clears it; the same press may then enter the
    // first digit of a new one.
    if (board.leftDown && std::find(digits.begin(), digits.end(), 0) == digits.end())
        digits.fill(0);
    for (int digit = 1; digit <= kDigitCount; ++digit) {
        if (BoxPressed(board, DigitBox(digit))) {
            // Digits 1 to 5 sound 4 to 8.
            board.PlaySound(static_cast<SoundId>(digit + 3));
            EnterDigit(board, digit);
            break;
        }
    }
}

void DrawShadowedText(Quilo::Graphics& g, const char* text, int32_t x, int32_t y) {
    g.SetColor(Quilo::Color{0, 0, 0, 255});
    g.DrawString(text, x - 1, y + 1);
    g.SetColor(Quilo::Color{255, 255, 255, 255});
    g.DrawString(text, x, y);
}

} // namespace

void UpdateOptionsScreen(Board& board) {
    if (gameState.screenEntering) {
        board.LoadPicture(board.background, kOptionsPicture);
        gameState.passcodeDigits.fill(0);
        gameState.screenEntering = false;
        board.timers[kScreenTimer].Mark();
    }
    if (BoxPressed(board, kDifficultyLine)) {
        board.PlaySound(SoundId::Click);
        ToggleDifficulty();
    } else if (BoxPressed(board, kAutoContinueLine)) {
        board.PlaySound(SoundId::Click);
        ToggleAutoContinue();
    }
    UpdatePasscodeEntry(board);
    ClearHoverMark();
    if (RowButtonPressed(board, kBackToTitleButton)) {
        board.PlaySound(SoundId::Click);
        SwitchScreen(Screen::Title);
    }
}

void DrawOptionsOverlay(Board& board, Quilo::Graphics& g) {
    g.SetFont(board.app->smallFont.get());
    DrawShadowedText(g, "OPTIONS", 436, 76);
    DrawShadowedText(g, IsNormal() ? "Difficulty Level: NORMAL" : "Difficulty Level: HARDER", 306,
                     174);
    DrawShadowedText(
        g, gameState.autoContinue ? "Auto Game Continue: ON" : "Auto Game Continue: OFF", 318, 240);
    DrawShadowedText(g, "Enter Planet Passcode:", 320, 460);
    if (board.spritesImage) {
        for (int digit = 1; digit <= kDigitCount; ++digit)
            g.DrawCel(*board.spritesImage, KeypadX(digit), kKeypadTop, PasscodeDigitCel(digit));
    }
    g.SetColor(Quilo::Color{0, 0, 0, 128});
    g.FillRect(Quilo::Rect{kEntryLeft, kEntryTop, kDigitSize * kPasscodeLength, kDigitSize});
    if (board.spritesImage) {
        for (int slot = 0; slot < kPasscodeLength; ++slot) {
            const int32_t digit = gameState.passcodeDigits[slot];
            if (digit != 0)
                g.DrawCel(*board.spritesImage, kEntryLeft + kDigitSize * slot, kEntryTop,
                          PasscodeDigitCel(digit));
        }
    }
}
