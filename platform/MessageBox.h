// MessageBox: the system's modal message box, for errors and notices a player must see
// even without a terminal. It blocks until the player closes it. The owner window, when
// given, keeps the box above it (also in full screen). Without a display nothing is shown
// and false comes back.
#pragma once

#include <string>

namespace Quilo {

class Window;

enum class MessageBoxKind { Error, Information };

bool ShowMessageBox(MessageBoxKind kind, const std::string& caption, const std::string& text,
                    const Window* owner);

} // namespace Quilo
