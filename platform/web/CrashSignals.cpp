// The browser's side of platform/CrashSignals.h. A WebAssembly program gets no signals: a
// trap (a bad access, unreachable code) or an abort() ends its run as a JavaScript
// exception, which the page catches and hands back through zubbos_web_crashed() (see
// platform/web/README.md). The program is built without catching C++ exceptions (the
// compiler's default for the web, which keeps the code small and fast): a throw leaves the
// program as a JavaScript exception and reaches the page the same way, and the C++ runtime
// knows no exception in flight to describe. No other thread needs stopping: once the main
// thread has stopped, the page runs nothing more of the program. The stack, with the
// functions' names, is the one the browser gives the page; registers and modules are not
// the program's to read.
#include "platform/CrashSignals.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <emscripten.h>
#include <emscripten/threading.h>
#include <exception>
#include <pthread.h>

namespace Quilo {
namespace {

CrashReporterFunction gReporter = nullptr;
std::atomic<bool> gReported{false};
bool gInstalled = false;
std::terminate_handler gPreviousTerminate = nullptr;

// The first fault is reported once; any later one (the trap an abort() after a report
// ends with) only ends the run.
void Report(const CrashContext& crash) {
    if (gReported.exchange(true) || !gReporter) return;
    gReporter(crash);
}

[[noreturn]] void OnTerminate() {
    CrashContext crash;
    crash.signal = SIGABRT;
    crash.terminate = true;
    Report(crash);
    std::abort();
}

void CopyText(char* out, size_t size, const char* text) {
    size_t i = 0;
    for (; text && text[i] && i + 1 < size; ++i)
        out[i] = text[i];
    out[i] = 0;
}

} // namespace

void InstallCrashSignals(CrashReporterFunction reporter, CrashAbandonFunction) {
    gReporter = reporter;
    if (gInstalled) return;
    gInstalled = true;
    gPreviousTerminate = std::set_terminate(OnTerminate);
}

// The page still hands a crash back (zubbos_web_crashed); without a reporter it ends there.
void RemoveCrashSignals() {
    if (!gInstalled) return;
    gInstalled = false;
    if (std::get_terminate() == OnTerminate) std::set_terminate(gPreviousTerminate);
    gReporter = nullptr;
}

CrashName NameCrash(const CrashContext& crash) {
    if (crash.outOfMemory) return {"No Memory", 0xC0000017};
    if (crash.terminate) return {nullptr, 0xE06D7363}; // an escaped C++ exception
    // A trap or an abort(): the browser tells only that the run ended, which is what
    // Windows calls a fatal application exit.
    return {nullptr, 0x40000015};
}

int CrashBacktrace(const CrashContext&, void**, int) {
    return 0;
}

void ReadCrashRegisters(const CrashContext&, CrashRegisters& registers) {
    registers.count = 0;
    registers.closing = "Registers: not recorded on this processor\r\n\r\n";
}

void RaiseCrashOnPurpose() {
    __builtin_trap();
}

void LimitCrashWork(unsigned) {}

bool QuitRequestedDuringCrash() {
    return false;
}

uint64_t CurrentThreadId() {
    return uint64_t(reinterpret_cast<uintptr_t>(pthread_self()));
}

CrashStackForThread::CrashStackForThread() = default;

CrashStackForThread::~CrashStackForThread() = default;

void ReadSystemFacts(SystemFacts& facts) {
    SystemFact& browser = facts.facts[0];
    facts.count = 1;
    browser.label = "Browser";
    // The page's own thread knows the browser; the value is copied into the fact as is.
    // The JavaScript below is formatted as C++, which splits a "===" in two: "==" is what
    // a typeof comparison needs.
    char* value = browser.value;
    MAIN_THREAD_EM_ASM(
        {
            const agent = typeof navigator == "undefined" ? "" : navigator.userAgent;
            stringToUTF8(agent, $0, $1);
        },
        value, int(sizeof browser.value));
    if (value[0] == 0) CopyText(value, sizeof browser.value, "unknown");
}

void ReadLoadedModules() {}

ModuleSpot FindModule(uintptr_t) {
    return {};
}

bool IsRuntimeModule(const ModuleSpot&) {
    return false;
}

} // namespace Quilo

// Called by the page once a trap, an abort() or an exception from JavaScript has ended the
// program's run (its main loop will not come back): the crash reporter saves the
// recording and writes the report, as far as the broken program still can.
extern "C" EMSCRIPTEN_KEEPALIVE void zubbos_web_crashed() {
    Quilo::CrashContext crash;
    crash.signal = SIGABRT;
    Quilo::Report(crash);
}
