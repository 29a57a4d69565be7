// CrashSignals: catches the faults that end a process and hands the first of them to one
// reporter function, run on the faulting thread once every other thread of the process has
// been stopped. On POSIX systems the faults are signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT, SIGTRAP) caught on an alternate signal stack, so that a stack overflow is caught
// too; on Windows they are exceptions that reach the unhandled-exception filter, with a
// vectored handler for the stack overflow (reported from a thread of its own, as the
// faulting thread's stack is gone). std::terminate is caught on both. The reporter runs in
// a broken process: it must do async-signal-safe work first. When it returns, the process
// ends the way the fault would have ended it (the original signal with the system's
// default action, or the exception's code as exit status).
//
// What cannot go on still ends: a fault inside the reporter, or a reporter that outlives
// its time limit (a lock held by a stopped thread), calls the abandon function (which only
// undoes half-done work) and ends the process with the first fault. A fatal signal sent
// from outside while the report is made is ignored, and a fault on another thread waits
// for the report to end the process; neither cuts the report short. Quit signals (SIGINT,
// SIGTERM, SIGHUP) during a report are remembered for the reporter to honour.
// RemoveCrashSignals gives back what the installation took, so that a library using this
// leaves the process as it found it.
//
// Besides catching, this names what the report prints in a platform-neutral form: the
// fault's name and code as Windows numbers them, the registers, the stack as code
// addresses, the module and logical address of an address, and facts about the system.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Quilo {

struct CrashContext {
    int signal = 0;             // POSIX: the signal
    int code = 0;               // POSIX: si_code
    uint32_t exception = 0;     // Windows: the exception's code
    uintptr_t faultAddress = 0; // the address that was accessed (SIGSEGV, SIGBUS)
    uintptr_t instruction = 0;  // where the fault happened (0 for std::terminate)
    uintptr_t stackPointer = 0;
    // The registers at the fault (ucontext_t on POSIX, CONTEXT on Windows), or nullptr.
    const void* machineContext = nullptr;
    bool terminate = false; // std::terminate, not a signal
    // For std::terminate with an exception in flight: whether it was std::bad_alloc, its
    // mangled type name and its what() text (nullptr when unknown).
    bool outOfMemory = false;
    const char* exceptionType = nullptr;
    const char* exceptionWhat = nullptr;
};

using CrashReporterFunction = void (*)(const CrashContext& crash);
using CrashAbandonFunction = void (*)();

// Takes the faults over, remembering what handled them before; installed again, it only
// changes the two functions.
void InstallCrashSignals(CrashReporterFunction reporter, CrashAbandonFunction abandon);
// Puts back what InstallCrashSignals found, where ours is still in place (whatever was put
// in over ours later stays): on POSIX each signal's action and the installing thread's
// alternate signal stack, on Windows the unhandled-exception filter, and the std::terminate
// handler on both; it ends the Windows time-limit thread and the vectored handler too. The
// stack guarantee a Windows thread was given stays (the system cannot lower it). Call on
// the thread that installed them (the alternate stack is that thread's); nothing when not
// installed.
void RemoveCrashSignals();

// The first report line's name and code for a fault, as Windows numbers its exceptions;
// name is nullptr for a fault outside the table (reported as "Unknown exception").
struct CrashName {
    const char* name;
    uint32_t code;
};
CrashName NameCrash(const CrashContext& crash);

// The code addresses of the faulting thread's stack, innermost first: on Windows walked
// from the fault's own registers when it has them (the faulting instruction first), else
// the return addresses of the calling thread. 0 while the unwinder is not yet loaded.
// Async-signal-safe once installed. Inside a POSIX report the walk runs on the faulting
// thread's stack, from the interrupted code (from its caller when the fault was a call or
// jump to an address without code), or for std::terminate from the walk's own frame; a
// fault in the walk ends it with the frames found so far. Walk only once the plain report
// is safe: on a broken stack the walk may also hang until the reporter's time runs out.
int CrashBacktrace(const CrashContext& crash, void** frames, int capacity);

// The registers at the fault as the report prints them: each value in hexadecimal with at
// least `digits` digits after its label (which carries the spacing and line breaks before
// it), then `closing`. No registers (count 0) where the processor's are not known. Filled
// in place, so that a crash handler can keep it outside its stack.
struct CrashRegister {
    const char* label;
    uint64_t value;
    int digits;
};
struct CrashRegisters {
    CrashRegister items[32] = {};
    int count = 0;
    const char* closing = "";

    void Add(const char* label, uint64_t value, int digits) {
        if (count == int(sizeof items / sizeof items[0])) return;
        items[count].label = label;
        items[count].value = value;
        items[count].digits = digits;
        ++count;
    }
};
void ReadCrashRegisters(const CrashContext& crash, CrashRegisters& registers);

// Ends the process with a fault the crash reporter catches ("-crash").
[[noreturn]] void RaiseCrashOnPurpose();

// During a report: from now on, the reporter has `seconds` left before it is abandoned
// (0: no limit, for waiting on someone reading the report).
void LimitCrashWork(unsigned seconds);
// During a report: a quit signal has arrived since the fault.
bool QuitRequestedDuringCrash();

// The calling thread's id as the system numbers threads (the number in a crash report).
uint64_t CurrentThreadId();

// Room on the calling thread's stack for reporting its overflow while the object lives
// (an alternate signal stack on POSIX, a stack guarantee on Windows). The main thread gets
// it at installation; every other thread the program starts needs its own, or a stack
// overflow there ends the process without a report.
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
// a failed write never leaves the partial file. Async-signal-safe. Returns 0 or the
// system's error number (errno, or GetLastError on Windows).
int WriteCrashFile(const char* path, const char* partialPath, const char* text, size_t length);
// Removes a file (an older report that is not this crash's); 0 or the error number.
// Async-signal-safe.
int RemoveCrashFile(const char* path);
// A short English text for an error number of the two above, without allocating.
const char* CrashErrorText(int error);
// Writes text to standard error, without allocating.
void CrashSay(const char* text, size_t length);

// Facts about the system for a crash report, gathered without allocating: one report line
// each, "label: value".
struct SystemFact {
    const char* label = "";
    char value[256] = {};
};
struct SystemFacts {
    SystemFact facts[3];
    int count = 0;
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
// section that holds it, with the offset inside (on Linux the file's mappings stand in for
// its sections).
struct ModuleSpot {
    const char* name = "";
    size_t nameLength = 0;
    int section = 0;
    uintptr_t offset = 0;
};
// Takes a picture of what is loaded where, without allocating; FindModule reads it.
void ReadLoadedModules();
ModuleSpot FindModule(uintptr_t address);
// Language run-time code (C++ support, the unwinder, sanitizers, the C library's abort,
// the system's exception dispatch):
// what lies between an escaped exception and the frame that threw it.
bool IsRuntimeModule(const ModuleSpot& spot);

} // namespace Quilo
