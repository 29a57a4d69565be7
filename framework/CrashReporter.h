// CrashReporter: what the program leaves behind when it crashes. Installed by the entry
// point before the application object exists, it turns a fault (a signal or
// std::terminate) into "crash.txt" in the working folder: the fault named as a Windows
// report would name it, the module and logical address, the stack, the registers and a
// system block. The first version of the file is formatted in pre-sized buffers and
// written atomically before anything that allocates; then the stack is symbolised (libdw),
// the application's details are added and the file is replaced, a demo being recorded is
// saved, and the report goes to standard error and, where someone can see it, into the
// "Fatal Error!" window (framework/CrashWindow.h), which the process waits for. The
// process then ends with the original signal.
#pragma once

#include <cstdint>

namespace Quilo {

struct CrashContext;

void InstallCrashReporter();

// The first report line's name and code for a fault; name is nullptr for a fault outside
// the table (reported as "Unknown exception").
struct CrashName {
    const char* name;
    uint32_t code;
};
CrashName NameCrash(const CrashContext& crash);

// "-crash": the reporter's normal path, at once.
[[noreturn]] void CrashOnPurpose();

} // namespace Quilo
