/*
 * Catches fatal signals and std::terminate, builds a CrashContext from the signal's details and
 * the interrupted registers, hands it once to the registered reporter, then re-raises the signal
 * with its default action so the process ends as the fault would have ended it. Handlers run on a
 * static alternate stack, so a stack overflow still reaches them. ReadSystemFacts fills the
 * kernel, distribution and SDL version text through bounded copies into fixed buffers.
 */
#include "platform/CrashSignals.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <execinfo.h>
#include <ucontext.h>
#include <unistd.h>

namespace Quilo {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};
// Room for the reporter's own frames on the alternate stack.
constexpr size_t kAltStackBytes = 256 * 1024;
alignas(16) char gAltStack[kAltStackBytes];

CrashReporterFunction gReporter = nullptr;
volatile std::sig_atomic_t gReporting = 0;

// The signal is blocked while its own handler runs, so the default action is restored and the
// signal unblocked before raise; _exit with 128 plus the signal is reached only if raise returns.
void DieWith(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal);
    _exit(128 + signal);
}

void Report(const CrashContext& crash) {
    // gReporting sends any second fault, including one inside the reporter, straight to dying.
    if (gReporting) DieWith(crash.signal); // a fault inside the reporter
    gReporting = 1;
    if (gReporter) gReporter(crash);
    DieWith(crash.signal);
}

// On x86-64 and aarch64 the instruction and stack pointers come from the ucontext; on other
// processors they stay 0.
extern "C" void OnCrashSignal(int signal, siginfo_t* info, void* context) {
    CrashContext crash;
    crash.signal = signal;
    crash.code = info ? info->si_code : 0;
    crash.faultAddress = info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
    crash.machineContext = context;
#if defined(__x86_64__)
    if (context) {
        const auto* uc = static_cast<const ucontext_t*>(context);
        crash.instruction = uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
        crash.stackPointer = uintptr_t(uc->uc_mcontext.gregs[REG_RSP]);
    }
#elif defined(__aarch64__)
    if (context) {
        const auto* uc = static_cast<const ucontext_t*>(context);
        crash.instruction = uintptr_t(uc->uc_mcontext.pc);
        crash.stackPointer = uintptr_t(uc->uc_mcontext.sp);
    }
#endif
    Report(crash);
}

// Reports a SIGABRT-shaped context with terminate set; abort is reached only if Report returns.
[[noreturn]] void OnTerminate() {
    CrashContext crash;
    crash.signal = SIGABRT;
    crash.terminate = true;
    Report(crash);
    std::abort();
}

} // namespace

void InstallCrashSignals(CrashReporterFunction reporter) {
    gReporter = reporter;
    // The unwinder loads its helper library on first use, which is no work for a signal
    // handler: use it once now.
    void* warmUp[2];
    backtrace(warmUp, 2);

    stack_t stack{};
    stack.ss_sp = gAltStack;
    stack.ss_size = kAltStackBytes;
    // The alternate stack is registered for the calling thread only.
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnCrashSignal;
    // SA_SIGINFO supplies the siginfo and context OnCrashSignal reads, and SA_ONSTACK puts the
    // handler on the alternate stack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals)
        sigaction(signal, &action, nullptr);
    std::set_terminate(OnTerminate);
}

} // namespace Quilo

#include <SDL.h>
#include <cstring>
#include <fcntl.h>
#include <sys/utsname.h>

namespace Quilo {
namespace {

// Copies at most size minus 1 characters and always terminates, so size must be at least 1; null
// text gives an empty string. Example: size 4 with "abcdef" gives "abc".
void CopyText(char* out, size_t size, const char* text) {
    size_t i = 0;
    for (; text && text[i] && i + 1 < size; ++i)
        out[i] = text[i];
    out[i] = 0;
}

// Appends after the text already there; when out is terminated within size, used stays below size
// and the terminator keeps its room.
void AppendText(char* out, size_t size, const char* text) {
    const size_t used = strnlen(out, size);
    CopyText(out + used, size - used, text);
}

} // namespace

// The kernel line is sysname, then release, version and machine, each after a space, cut to the
// buffer.
void ReadSystemFacts(SystemFacts& facts) {
    utsname name{};
    if (uname(&name) == 0) {
        CopyText(facts.kernel, sizeof facts.kernel, name.sysname);
        const char* const parts[] = {name.release, name.version, name.machine};
        for (const char* part : parts) {
            AppendText(facts.kernel, sizeof facts.kernel, " ");
            AppendText(facts.kernel, sizeof facts.kernel, part);
        }
    }
    // PRETTY_NAME="..." from the distribution's release file.
    char release[2048] = {};
    // Reads at most 2047 bytes; on failure release stays all zero, so strstr finds nothing and
    // distribution is left untouched.
    const int file = open("/etc/os-release", O_RDONLY | O_CLOEXEC);
    if (file >= 0) {
        const ssize_t got = read(file, release, sizeof release - 1);
        close(file);
        if (got > 0) release[got] = 0;
    }
    if (const char* pretty = std::strstr(release, "PRETTY_NAME=\"")) {
        pretty += std::strlen("PRETTY_NAME=\"");
        size_t length = 0;
        while (pretty[length] && pretty[length] != '"' && pretty[length] != '\n')
            ++length;
        // The copy size of length plus 1 keeps only the text between the quotes. Example:
        // PRETTY_NAME="Abc 1" gives length 5 and size 6, copying "Abc 1".
        CopyText(facts.distribution, std::min(sizeof facts.distribution, length + 1), pretty);
    }
    SDL_version version;
    SDL_GetVersion(&version);
    char digits[3][4] = {};
    const int parts[3] = {version.major, version.minor, version.patch};
    facts.sdlVersion[0] = 0;
    // Each version number becomes at most three digits by hand. Example: 28 is built reversed as
    // "82" with n 2, then flipped to "28"; 1234 keeps only "234". digits[i][3] stays 0 as the
    // terminator.
    for (int i = 0; i < 3; ++i) {
        int value = parts[i];
        char reversed[4];
        int n = 0;
        do {
            reversed[n++] = char('0' + value % 10);
            value /= 10;
        } while (value > 0 && n < 3);
        for (int k = 0; k < n; ++k)
            digits[i][k] = reversed[n - 1 - k];
        if (i > 0) AppendText(facts.sdlVersion, sizeof facts.sdlVersion, ".");
        AppendText(facts.sdlVersion, sizeof facts.sdlVersion, digits[i]);
    }
    // SDL returns null for a driver that is not running.
    facts.videoDriver = SDL_GetCurrentVideoDriver();
    facts.audioDriver = SDL_GetCurrentAudioDriver();
}

} // namespace Quilo
