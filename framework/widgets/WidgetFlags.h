// WidgetFlags: the per-widget switches the widget manager passes down the tree during
// update and draw (which widgets update, auto-dirty, draw, clip, take the mouse, keep the
// focus), the (add, remove) modifiers containers apply to them, and the walk state.
#pragma once

#include <cstdint>

namespace Quilo {

inline constexpr int kUpdateBit = 1;    // the widget's Update runs
inline constexpr int kAutoDirtyBit = 2; // the widget is redrawn after every update
inline constexpr int kDrawBit = 4;      // the widget is drawn
inline constexpr int kClipBit = 8;      // its drawing is clipped to its rectangle
inline constexpr int kMouseBit = 16;    // it takes the mouse
inline constexpr int kFocusBit = 32;    // it may keep the keyboard focus
// What a widget has unless a modifier changes it.
inline constexpr int kDefaultWidgetBits =
    kUpdateBit | kDrawBit | kClipBit | kMouseBit | kFocusBit; // 61
// A change of widget flag bits: bits added, then bits removed.
struct FlagsMod {
    int addFlags = 0;    // bits set
    int removeFlags = 0; // bits cleared (after adding)

    // The flags with this change made.
    constexpr int ApplyTo(int flags) const { return (flags | addFlags) & ~removeFlags; }
    // Same bits added and removed.
    constexpr bool operator==(const FlagsMod&) const = default;
};

// Below a modal widget, mouse and focus are taken away.
inline constexpr FlagsMod kDefaultBelowModalMod{0, kMouseBit | kFocusBit};
// The flags in force during one walk of the widget tree, above and below the modal base.
struct FlagWalkState {
    int upperBits = kDefaultWidgetBits; // flags at or above the base modal widget
    int lowerBits = kDefaultWidgetBits; // flags below it
    bool atOrAboveModal = true;         // the walk has not yet passed below the modal base

    // The flags of the widget the walk is at.
    constexpr int Effective() const { return atOrAboveModal ? upperBits : lowerBits; }
    // Applies a container's modifier to both sets for its subtree.
    constexpr void Apply(const FlagsMod& mod) {
        upperBits = mod.ApplyTo(upperBits);
        lowerBits = mod.ApplyTo(lowerBits);
    }
};

} // namespace Quilo
