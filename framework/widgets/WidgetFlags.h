// WidgetFlags: the per-widget switches the widget manager passes down the tree during
// update and draw (which widgets update, auto-dirty, draw, clip, take the mouse, keep the
// focus), the (add, remove) modifiers containers apply to them, and the walk state.
#pragma once

#include <cstdint>

namespace Quilo {

inline constexpr int kUpdateBit = 1;
inline constexpr int kAutoDirtyBit = 2;
inline constexpr int kDrawBit = 4;
inline constexpr int kClipBit = 8;
inline constexpr int kMouseBit = 16;
inline constexpr int kFocusBit = 32;
inline constexpr int kDefaultWidgetBits =
    kUpdateBit | kDrawBit | kClipBit | kMouseBit | kFocusBit; // 61
// A change of widget flag bits: bits added, then bits removed.
struct FlagsMod {
    int addFlags = 0;
    int removeFlags = 0;

    constexpr int ApplyTo(int flags) const { return (flags | addFlags) & ~removeFlags; }
    constexpr bool operator==(const FlagsMod&) const = default;
};

// Below a modal widget, mouse and focus are taken away.
inline constexpr FlagsMod kDefaultBelowModalMod{0, kMouseBit | kFocusBit};
// The flags in force during one walk of the widget tree, above and below the modal base.
struct FlagWalkState {
    int upperBits = kDefaultWidgetBits; // flags at or above the base modal widget
    int lowerBits = kDefaultWidgetBits; // flags below it
    bool atOrAboveModal = true;

    constexpr int Effective() const { return atOrAboveModal ? upperBits : lowerBits; }
    constexpr void Apply(const FlagsMod& mod) {
        upperBits = mod.ApplyTo(upperBits);
        lowerBits = mod.ApplyTo(lowerBits);
    }
};

} // namespace Quilo
