#include "game/Board.h"
#include "game/FrontScreens.h"
#include "game/GameApp.h"
#include "game/GameAssets.h"
#include "game/ScreenButtons.h"

#include "graphics/Graphics.h"
#include "graphics/ImageFont.h"
#include "graphics/MemoryImage.h"

#include "platform/VirtualKeys.h"

#include <algorithm>
#include <array>
#include <string>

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
// The line every element of the page is centred on: the keypad's and the entry box's
// middle, which the background's panel shares.
constexpr int32_t kCentreX = kKeypadLeft + (kKeypadPitch * (kDigitCount - 1) + kDigitSize) / 2;
// The pad's clear button, drawn by the background under the entry box.
constexpr HitBox kClearButton = {kCentreX - 40, 570, kCentreX + 40, 596};
// How long a full entry that matches no code is answered before it is emptied.
constexpr int32_t kWrongCodeTicks = 120;
constexpr Quilo::Color kEntryShade{0, 0, 0, 128};
constexpr Quilo::Color kWrongCodeShade{200, 0, 0, 150};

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

bool EntryFull() {
    const Passcode& digits = gameState.passcodeDigits;
    return std::find(digits.begin(), digits.end(), 0) == digits.end();
}

void ClearEntry() {
    gameState.passcodeDigits.fill(0);
    gameState.wrongCodeTicks = 0;
}

// Stores the digit in the first empty slot; a code completed by it takes effect at once,
// a full entry that matches none is answered as wrong.
void EnterDigit(Board& board, int digit) {
    Passcode& digits = gameState.passcodeDigits;
    auto slot = std::find(digits.begin(), digits.end(), 0);
    if (slot == digits.end()) return;
    // Digits 1 to 5 sound 4 to 8.
    board.PlaySound(static_cast<SoundId>(digit + 3));
    *slot = digit;
    if (slot == digits.begin()) return;
    if (std::optional<int> code = MatchPasscode(digits)) {
        const PasscodeEffect& effect = kPasscodeEffects[*code];
        gameState.level = effect.level;
        board.StopSound(SoundId::Title);
        SwitchScreen(effect.target);
    } else if (EntryFull()) {
        board.PlaySound(SoundId::BreakBlock);
        gameState.wrongCodeTicks = kWrongCodeTicks;
    }
}

// Backspace takes the last digit back.
void RemoveLastDigit(Board& board) {
    Passcode& digits = gameState.passcodeDigits;
    auto end = std::find(digits.begin(), digits.end(), 0);
    if (end == digits.begin()) return;
    board.PlaySound(SoundId::Click);
    *(end - 1) = 0;
    gameState.wrongCodeTicks = 0;
}

// The digit a key types: 1 to 5 on the main row or the number pad, else 0.
int TypedDigit(int key) {
    for (int base : {int('0'), Quilo::kVkNumpad0}) {
        if (key > base && key <= base + kDigitCount) return key - base;
    }
    return 0;
}

void TakeTypedKeys(Board& board) {
    for (int key : board.typedKeys) {
        if (gameState.screenEntering) return;
        if (key == Quilo::kVkBack) {
            RemoveLastDigit(board);
        } else if (const int digit = TypedDigit(key)) {
            // Typing on after a wrong answer starts a new entry, as a click does.
            if (EntryFull()) ClearEntry();
            EnterDigit(board, digit);
        }
    }
}

void UpdatePasscodeEntry(Board& board) {
    // A wrong entry stays on show for a moment, then makes room for the next try.
    if (gameState.wrongCodeTicks > 0 && --gameState.wrongCodeTicks == 0) ClearEntry();
    // A press after a full, unmatched entry clears it; the same press may then enter the
    // first digit of a new one.
    if (board.leftDown && EntryFull()) ClearEntry();
    for (int digit = 1; digit <= kDigitCount; ++digit) {
        if (BoxPressed(board, DigitBox(digit))) {
            EnterDigit(board, digit);
            break;
        }
    }
    if (BoxPressed(board, kClearButton)) {
        board.PlaySound(SoundId::Click);
        ClearEntry();
    }
    TakeTypedKeys(board);
}

void DrawCentredText(Quilo::Graphics& g, Quilo::ImageFont* font, const char* text, int32_t y) {
    const int32_t width = font ? font->StringWidth(text) : 0;
    DrawShadowedText(g, text, kCentreX - width / 2, y);
}

} // namespace

void UpdateOptionsScreen(Board& board) {
    if (gameState.screenEntering) {
        board.LoadPicture(board.background, kOptionsPicture);
        ClearEntry();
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
    Quilo::ImageFont* font = board.app->smallFont.get();
    g.SetFont(font);
    DrawCentredText(g, font, "OPTIONS", 76);
    DrawCentredText(g, font, IsNormal() ? "Difficulty Level: NORMAL" : "Difficulty Level: HARDER",
                    174);
    DrawCentredText(g, font,
                    gameState.autoContinue ? "Auto Game Continue: ON" : "Auto Game Continue: OFF",
                    240);
    const bool wrongCode = gameState.wrongCodeTicks > 0;
    DrawCentredText(g, font, wrongCode ? "Wrong code - try again" : "Enter Planet Passcode:", 460);
    if (board.spritesImage) {
        for (int digit = 1; digit <= kDigitCount; ++digit)
            g.DrawCel(*board.spritesImage, KeypadX(digit), kKeypadTop, PasscodeDigitCel(digit));
    }
    g.SetColor(wrongCode ? kWrongCodeShade : kEntryShade);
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
