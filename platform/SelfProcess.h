// SelfProcess: the program's own file started again as a helper (the crash report's window
// runs in a fresh process, apart from the broken one), fed bytes on its standard input,
// and the helper's side: reading them and noticing that its starter has gone.
#pragma once

#include <cstddef>
#include <string>

namespace Quilo {

// Starts the program's own file with `arguments` (after the program's name), writes
// `input` to its standard input, closes it and waits until the helper has ended. Once
// `stopWaiting` (polled while waiting) returns true, the helper is asked to end and ended
// after `graceMs`. Usable from a crash handler once allocating is allowed: the helper's
// signals never reach this process. False when the helper could not be started.
bool RunSelfWithInput(const char* const* arguments, int count, const char* input, size_t length,
                      bool (*stopWaiting)(), int graceMs);

// Everything on standard input up to its end, at most `maxBytes` (the rest is dropped).
std::string ReadStandardInput(size_t maxBytes);

// Whether the process that started this one still runs: false once it has ended (checked
// against the starter at the first call).
bool StarterStillRuns();

} // namespace Quilo
