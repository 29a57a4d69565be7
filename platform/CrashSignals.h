// CrashSignals: catches the faults that end a process (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT, SIGTRAP, and std::terminate) on a pre-allocated alternate signal stack, so that
// a stack overflow is caught too, and hands them to one reporter function. The reporter
// runs in a broken process: it must do async-signal-safe work first. When it returns, the
// original signal is raised again with the system's default action, so the exit status
// and core dumps stay the system's. A second fault while the reporter runs ends the
// process at once with that fault. Installed once per process; never uninstalled.
#pragma once

#include <cstdint>

namespace Quilo {

struct CrashContext {
    int signal = 0;
    int code = 0;               // si_code
    uintptr_t faultAddress = 0; // the address that was accessed (SIGSEGV, SIGBUS)
    uintptr_t instruction = 0;  // where the fault happened
    uintptr_t stackPointer = 0;
    const void* machineContext = nullptr; // ucontext_t of the fault, or nullptr
    bool terminate = false;               // std::terminate, not a signal
};

using CrashReporterFunction = void (*)(const CrashContext& crash);

void InstallCrashSignals(CrashReporterFunction reporter);

} // namespace Quilo

namespace Quilo {

// Facts about the system for a crash report, gathered without allocating.
struct SystemFacts {
    char kernel[256] = {};
    char distribution[128] = {};
    char sdlVersion[32] = {};
    const char* videoDriver = nullptr; // nullptr when none is running
    const char* audioDriver = nullptr;
};
void ReadSystemFacts(SystemFacts& facts);

} // namespace Quilo
