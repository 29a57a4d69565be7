// Diagnostics: the program's own notes on how it runs (the sizes the display settled on,
// how long loading took, the run's statistics at its end), for a developer who asks for
// them. Nobody else wants them, so they go to standard error only when asked: the
// environment variable ZUBBOS_DIAGNOSTICS set to anything but "" or "0", or the
// application's --diagnostics option (SetDiagnosticsWanted). Lines end in "\n", which a
// text-mode stream turns into the system's own line end. Any thread may call these.
#pragma once

namespace Quilo {

// Whether diagnostics are printed; the environment decides until SetDiagnosticsWanted.
bool DiagnosticsWanted();
void SetDiagnosticsWanted(bool wanted);

// printf-style, to standard error when DiagnosticsWanted(), else nothing.
[[gnu::format(printf, 1, 2)]] void Diagnostic(const char* format, ...);

} // namespace Quilo
