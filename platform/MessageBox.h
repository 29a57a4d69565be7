// MessageBox: the system's modal message box, for errors, notices and yes/no questions a
// player must see even without a terminal. It blocks until the player answers. The owner
// window, when given, keeps the box above it (also in full screen). When no box can be
// shown (no display) it returns MessageBoxAnswer::None at once.
#pragma once

#include <string>

namespace Quilo {

class Window;

enum class MessageBoxKind { Error, Warning, Information };
enum class MessageBoxButtons { Ok, OkCancel, YesNo };
// Numbered as the system answers on the platform the framework came from, so that stored
// or compared answers keep their meaning.
enum class MessageBoxAnswer { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// A box (or a window) is only worth showing where someone can see it: not on the invisible
// video drivers (chosen, or already running), and only when there is a display.
bool BoxCanBeSeen();

MessageBoxAnswer ShowMessageBox(MessageBoxKind kind, MessageBoxButtons buttons,
                                const std::string& caption, const std::string& text,
                                const Window* owner);

} // namespace Quilo
