// MessageBox: a modal message box, for errors, notices and yes/no questions a player must
// see even without a terminal. It returns once the player answers. The owner window, when
// given, keeps the box above it (also in full screen). When no box can be shown (no
// display) it returns MessageBoxAnswer::None at once.
//
// While the box waits, `keepWaiting` (when given) is called every few milliseconds on the
// calling thread: the caller keeps its window painted there and watches for quit requests;
// when it returns false the box closes at once with MessageBoxAnswer::None. On X the box
// is our own; elsewhere the system's box is used and `keepWaiting` is never called. A
// browser has no boxes of its own (SystemMessageBoxesExist): there the application draws
// its boxes in its own picture, and this one answers None at once.
#pragma once

#include <functional>
#include <string>

namespace Quilo {

class Window;

// The box's icon and tone.
enum class MessageBoxKind { Error, Warning, Information };

// The buttons offered.
enum class MessageBoxButtons { Ok, OkCancel, YesNo };
// Numbered as the system answers on the platform the framework came from, so that stored
// or compared answers keep their meaning.
enum class MessageBoxAnswer { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// A box (or a window) is only worth showing where someone can see it: not on the invisible
// video drivers (chosen, or already running), and only when there is a display.
bool BoxCanBeSeen();

// False where the system offers no message box of its own (a browser, whose alert and
// confirm would block the page and look foreign).
bool SystemMessageBoxesExist();

// Where the system has no boxes of its own, a box the application cannot draw either (no
// picture yet, or none any more) goes to what hosts the program: a browser's page shows
// the caption and text in a panel of its own (platform/web/README.md). Nobody answers it:
// it returns at once, false where nothing hosts the program (the desktops).
bool ShowBoxInHost(MessageBoxKind kind, const std::string& caption, const std::string& text);

// Shows `text` under `caption` and waits for the answer (see above for `owner` and
// `keepWaiting`); MessageBoxAnswer::None when no box could be shown or keepWaiting ended it.
MessageBoxAnswer ShowMessageBox(MessageBoxKind kind, MessageBoxButtons buttons,
                                const std::string& caption, const std::string& text,
                                const Window* owner, const std::function<bool()>& keepWaiting = {});

} // namespace Quilo
