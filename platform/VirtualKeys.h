// VirtualKeys: the key codes key messages and widgets use. Letters and digits are their
// upper-case ASCII codes ('A' = 65, '0' = 48); everything else keeps its traditional
// number (Shift 16, Ctrl 17, Alt 18, F1 = 112 ... F12 = 123). Codes stay below 255.
#pragma once

namespace Quilo {

// Keys without a character of their own: editing, modifiers and movement.
inline constexpr int kVkBack = 0x08;
inline constexpr int kVkTab = 0x09;
inline constexpr int kVkReturn = 0x0D;
inline constexpr int kVkShift = 0x10;
inline constexpr int kVkControl = 0x11;
inline constexpr int kVkMenu = 0x12; // Alt
inline constexpr int kVkPause = 0x13;
inline constexpr int kVkCapital = 0x14;
inline constexpr int kVkEscape = 0x1B;
inline constexpr int kVkSpace = 0x20;
inline constexpr int kVkPrior = 0x21;
inline constexpr int kVkNext = 0x22;
inline constexpr int kVkEnd = 0x23;
inline constexpr int kVkHome = 0x24;
inline constexpr int kVkLeft = 0x25;
inline constexpr int kVkUp = 0x26;
inline constexpr int kVkRight = 0x27;
inline constexpr int kVkDown = 0x28;
inline constexpr int kVkInsert = 0x2D;
inline constexpr int kVkDelete = 0x2E;
// The number pad: digit N is kVkNumpad0 + N.
inline constexpr int kVkNumpad0 = 0x60;
inline constexpr int kVkMultiply = 0x6A;
inline constexpr int kVkAdd = 0x6B;
inline constexpr int kVkSubtract = 0x6D;
inline constexpr int kVkDecimal = 0x6E;
inline constexpr int kVkDivide = 0x6F;
// Function keys: Fn is kVkF1 + n - 1.
inline constexpr int kVkF1 = 0x70;
inline constexpr int kVkF4 = 0x73;
inline constexpr int kVkF12 = 0x7B;

// One more than the highest key code: the size of a table indexed by key.
inline constexpr int kVkKeyCount = 255;

} // namespace Quilo
