// CrashSignals: catches the faults that end a process (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT, SIGTRAP, and std::terminate) on an alternate signal stack, so that a stack
// overflow is caught too, and hands the first of them to one reporter function, run on the
// faulting thread once every other thread of the process has been stopped. The reporter
// runs in a broken process: it must do async-signal-safe work first. When it returns, the
// original signal is raised again with the system's default action, so the exit status and
// core dumps stay the system's.
//
// What cannot go on still ends: a fault inside the reporter, or a reporter that outlives
// its time limit (a lock held by a stopped thread), calls the abandon function (which only
// undoes half-done work) and ends the process with the first signal. A fatal signal sent
// from outside while the report is made is ignored, and a fault on another thread waits
// for the report to end the process; neither cuts the report short. Quit signals (SIGINT,
// SIGTERM, SIGHUP) during a report are remembered for the reporter to honour.
// Installed once per process; never uninstalled.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Quilo {

struct CrashContext {
    int signal = 0;
    int code = 0;               // si_code
    uintptr_t faultAddress = 0; // the address that was accessed (SIGSEGV, SIGBUS)
    uintptr_t instruction = 0;  // where the fault happened (0 for std::terminate)
    uintptr_t stackPointer = 0;
    const void* machineContext = nullptr; // ucontext_t of the fault, or nullptr
    bool terminate = false;               // std::terminate, not a signal
    // For std::terminate with an exception in flight: whether it was std::bad_alloc, its
    // mangled type name and its what() text (nullptr when unknown).
    bool outOfMemory = false;
    const char* exceptionType = nullptr;
    const char* exceptionWhat = nullptr;
};

using CrashReporterFunction = void (*)(const CrashContext& crash);
using CrashAbandonFunction = void (*)();

void InstallCrashSignals(CrashReporterFunction reporter, CrashAbandonFunction abandon);

// The return addresses of the calling thread's stack, innermost first; 0 while the
// unwinder is not yet loaded. Async-signal-safe once installed. Inside a report: the
// faulting thread's, as they were when the fault came in.
int CrashBacktrace(void** frames, int capacity);

// During a report: from now on, the reporter has `seconds` left before it is abandoned
// (0: no limit, for waiting on someone reading the report).
void LimitCrashWork(unsigned seconds);
// During a report: a quit signal has arrived since the fault.
bool QuitRequestedDuringCrash();

// The calling thread's id as the system numbers threads (the number in a crash report).
uint64_t CurrentThreadId();

// An alternate signal stack for the calling thread while the object lives. The main thread
// gets one at installation; every other thread the program starts needs its own, or a
// stack overflow there ends the process without a report.
class CrashStackForThread {
  public:
    CrashStackForThread();
    ~CrashStackForThread();
    CrashStackForThread(const CrashStackForThread&) = delete;
    CrashStackForThread& operator=(const CrashStackForThread&) = delete;

  private:
    void* stack_ = nullptr;
};

// Writes `length` bytes to `path` through `partialPath`, replacing any older file at once:
// a failed write never leaves the partial file. Async-signal-safe. Returns 0 or errno.
int WriteCrashFile(const char* path, const char* partialPath, const char* text, size_t length);
// Removes a file (an older report that is not this crash's); 0 or errno. Async-signal-safe.
int RemoveCrashFile(const char* path);
// A short English text for an errno value, without allocating.
const char* CrashErrorText(int error);
// Writes text to standard error, without allocating.
void CrashSay(const char* text, size_t length);

// Facts about the system for a crash report, gathered without allocating.
struct SystemFacts {
    char kernel[256] = {};
    char distribution[128] = {};
};
void ReadSystemFacts(SystemFacts& facts);
// The SDL version and its running drivers, once allocating is allowed again.
struct MediaFacts {
    char sdlVersion[32] = {};
    const char* videoDriver = nullptr; // nullptr when none is running
    const char* audioDriver = nullptr;
};
void ReadMediaFacts(MediaFacts& facts);

// The loaded object holding a code address: its file name and the 1-based number of its
// mapping that holds it, with the offset inside (the Linux form of a section and offset).
struct ModuleSpot {
    const char* name = "";
    size_t nameLength = 0;
    int section = 0;
    uintptr_t offset = 0;
};
// Takes a picture of what is loaded where, without allocating; FindModule reads it.
void ReadLoadedModules();
ModuleSpot FindModule(uintptr_t address);
// Language run-time code (C++ support, the unwinder, sanitizers, the C library's abort):
// what lies between an escaped exception and the frame that threw it.
bool IsRuntimeModule(const ModuleSpot& spot);

} // namespace Quilo
