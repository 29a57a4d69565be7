// CrashReporter: what the program leaves behind when it crashes. Installed by the entry
// point before the application object exists, it turns a fault (a signal or
// std::terminate) into "crash.txt": the fault named as a Windows report would name it, the
// module and logical address, the stack from the faulting frame, the registers and a
// system block. The report goes only to the per-user data folder, once the application
// names it (SetCrashReportFolder); before that, or without one, it is not saved, and
// standard error says so and carries the report.
//
// Order of work, so that a broken process still leaves its report: every other thread is
// stopped; the plain report (fault, module, registers, system) is formatted in pre-sized
// buffers and written atomically with async-signal-safe calls only, and standard error
// says where it went (or that it could not be saved, and where that was tried; an older
// crash.txt there is removed); then, within a time limit, a demo being recorded is saved,
// the stack is walked (a fault in the walk costs the stack only) and the file replaced,
// the stack is symbolised, the application's details are added and the file replaced
// again; last the report goes to standard error and, where someone can see it, into the
// "Fatal Error!" window (framework/crash/CrashWindow.h), which the process waits for
// unless a quit signal comes. The process then ends as the fault would have ended it.
#pragma once

#include <string>

namespace Quilo {

// Installs the fault handlers (signals, std::terminate); call once, first thing in main.
void InstallCrashReporter();

// Gives back what InstallCrashReporter took: the handlers that were there before it (on
// POSIX each fatal signal's action and the alternate signal stack of the thread that
// installed it, on Windows the unhandled-exception filter, everywhere the std::terminate
// handler) are put back where ours are still in place; one put in over ours later stays.
// From then on a crash leaves no report. Call on the thread that installed it; nothing
// when it is not installed. It may be installed again afterwards.
void RemoveCrashReporter();

// Whether the crash reporter is installed (InstallCrashReporter called and not removed
// since): without it a crash leaves no report, and the application's "-crash" option is
// neither offered nor taken.
bool CrashReporterInstalled();

// Where crash.txt goes from now on: a relative folder is taken as it is now; "" (or a path
// too long to keep) for no folder, where reports are not saved. Not for a crash handler:
// it copies the path into the reporter's own buffer.
void SetCrashReportFolder(const std::string& folder);

// From now on reports go to standard error only (for a process whose crash must not
// replace the report of another).
void KeepCrashReportsOffDisk();

// "-crash": the reporter's normal path, at once.
[[noreturn]] void CrashOnPurpose();

} // namespace Quilo
