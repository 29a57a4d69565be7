#include "platform/CrashSignals.h"
#include "platform/CrashSignals_internal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <iterator>
#include <setjmp.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

namespace Quilo {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};
constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Room for the reporter's own frames on the alternate stack, symbolising included.
constexpr size_t kAltStackBytes = 256 * 1024;
alignas(16) char gMainAltStack[kAltStackBytes];
// The plain report is a few reads and one write: far less than this unless a lock held
// by the faulting code blocks it.
constexpr unsigned kFirstReportSeconds = 5;
// The report itself runs on a stack of its own (see ReportAndDie): symbolising
// and the window's start need far more than a faulting thread may have left.
constexpr size_t kReportStackBytes = 2 * 1024 * 1024;
// Frames walked on the faulting thread's stack, the reporter's own included.
constexpr int kMaxWalkedFrames = 192;
// Threads we can tell to stop; more than a game ever runs.
constexpr int kMaxThreads = 256;
constexpr size_t kMapsBytes = 256 * 1024;

CrashReporterFunction gReporter = nullptr;
CrashAbandonFunction gAbandon = nullptr;
std::atomic<uint64_t> gReporterThread{0};
std::atomic<int> gFirstSignal{0};
std::atomic<int> gStoppedThreads{0};
std::atomic<bool> gUnwinderReady{false};
volatile std::sig_atomic_t gQuitRequested = 0;
char gMaps[kMapsBytes];
void* gReportStack = nullptr;
CrashContext gReportedCrash;
ucontext_t gReportedMachine;
// The registers the kernel saved for the signal, where the stack walk passes from the
// handler's frames to the faulting code's.
ucontext_t* gSignalMachine = nullptr;
ucontext_t gReporterContext;
// The handler's side, left waiting on the faulting thread's stack while the reporter runs
// on its own: the stack is walked there, on the reporter's request.
ucontext_t gFaultSide;
bool gOnReportStack = false;
// The walk: what it found so far (kept when it faults), and where the faulting code's
// frames start (-1 until the walk passed the signal's frame).
void* gWalkedFrames[kMaxWalkedFrames];
int gWalkedCount = 0;
int gInterruptedAt = -1;
volatile std::sig_atomic_t gWalking = 0;
sigjmp_buf gWalkEscape;
// What InstallCrashSignals found in place, for RemoveCrashSignals to put back.
bool gInstalled = false;
struct sigaction gPreviousActions[std::size(kSignals)];
stack_t gPreviousStack{};
std::terminate_handler gPreviousTerminate = nullptr;

[[noreturn]] void DieWith(int signal) {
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

[[noreturn]] void Abandon() {
    if (gAbandon) gAbandon();
    DieWith(gFirstSignal.load());
}

// A thread that must not go on while the process is being reported: it waits, with every
// signal held, for the reporter to end the process.
[[noreturn]] void Park() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, nullptr);
    for (;;)
        pause();
}

int StopSignal() {
    return SIGRTMIN + 4;
}

extern "C" void OnStopSignal(int) {
    gStoppedThreads.fetch_add(1);
    Park();
}

extern "C" void OnQuitDuringCrash(int) {
    gQuitRequested = 1;
}

extern "C" void OnCrashTimeUp(int) {
    Abandon();
}

void CatchQuitAndTimeUp() {
    struct sigaction action {};
    sigfillset(&action.sa_mask);
    action.sa_handler = OnQuitDuringCrash;
    for (const int signal : kQuitSignals)
        sigaction(signal, &action, nullptr);
    action.sa_handler = OnCrashTimeUp;
    sigaction(SIGALRM, &action, nullptr);
    sigset_t wanted;
    sigemptyset(&wanted);
    for (const int signal : kQuitSignals)
        sigaddset(&wanted, signal);
    sigaddset(&wanted, SIGALRM);
    pthread_sigmask(SIG_UNBLOCK, &wanted, nullptr);
}

uint64_t ParseDecimal(const char* text) {
    uint64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + uint64_t(*text - '0');
    return value;
}

// Every other thread of the process is told to park, and given a moment to do so; one
// that holds the signal back (a library's own thread) goes on, but runs no game code.
void StopOtherThreads() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigfillset(&action.sa_mask);
    sigaction(StopSignal(), &action, nullptr);
    const pid_t process = getpid();
    const uint64_t self = CurrentThreadId();
    uint64_t told[kMaxThreads];
    int toldCount = 0;
    // Twice: a thread started while the first pass ran is found by the second.
    for (int pass = 0; pass < 2; ++pass) {
        const int folder = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) break;
        alignas(dirent64) char entries[4096];
        long got = 0;
        while ((got = syscall(SYS_getdents64, folder, entries, sizeof entries)) > 0) {
            for (long at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
                at += entry->d_reclen;
                const uint64_t thread = ParseDecimal(entry->d_name);
                if (thread == 0 || thread == self) continue;
                if (std::find(told, told + toldCount, thread) != told + toldCount) continue;
                if (toldCount == kMaxThreads) continue;
                if (syscall(SYS_tgkill, process, pid_t(thread), StopSignal()) == 0)
                    told[toldCount++] = thread;
            }
        }
        close(folder);
    }
    const timespec millisecond{0, 1000 * 1000};
    for (int waited = 0; waited < 200 && gStoppedThreads.load() < toldCount; ++waited)
        nanosleep(&millisecond, nullptr);
}

// A call or jump to an address that holds no code (a null or corrupted function pointer)
// faults on fetching the instruction, where there is nothing to unwind from.
bool FaultedOnFetch(const CrashContext& crash) {
    return crash.signal == SIGSEGV && crash.code > 0 && crash.faultAddress == crash.instruction;
}

// The walk then starts from the caller, whose return address the call left at the stack
// pointer (in the link register on ARM).
void StartWalkAtCaller(ucontext_t& machine) {
#if defined(__x86_64__)
    greg_t* r = machine.uc_mcontext.gregs;
    r[REG_RIP] = *reinterpret_cast<const greg_t*>(r[REG_RSP]);
    r[REG_RSP] += greg_t(sizeof(greg_t));
#elif defined(__aarch64__)
    machine.uc_mcontext.pc = machine.uc_mcontext.regs[30];
#else
    (void)machine;
#endif
}

_Unwind_Reason_Code OnWalkedFrame(_Unwind_Context* frame, void*) {
    if (gWalkedCount == kMaxWalkedFrames) return _URC_END_OF_STACK;
    // Exact (not a return address) only for the code a signal interrupted.
    int exact = 0;
    const uintptr_t address = _Unwind_GetIPInfo(frame, &exact);
    if (address == 0) return _URC_END_OF_STACK;
    if (exact && gInterruptedAt < 0) gInterruptedAt = gWalkedCount;
    gWalkedFrames[gWalkedCount++] = reinterpret_cast<void*>(address);
    return _URC_NO_REASON;
}

// Runs on the faulting thread's stack, through the signal's frame into the faulting code.
// The stack may be what made the program crash: the unwinder may fault on it, which costs
// the frames not yet found, nothing else.
void WalkFaultingStack() {
    static bool startMoved = false;
    gWalkedCount = 0;
    gInterruptedAt = -1;
    gWalking = 1;
    if (sigsetjmp(gWalkEscape, 1) == 0) {
        if (gSignalMachine && !startMoved && FaultedOnFetch(gReportedCrash)) {
            startMoved = true;
            StartWalkAtCaller(*gSignalMachine);
        }
        _Unwind_Backtrace(OnWalkedFrame, nullptr);
    }
    gWalking = 0;
}

[[noreturn]] void RunReporter() {
    if (gOnReportStack) {
        // A signal arriving from now on (a second fault, a quit) would be put at the top of
        // the alternate stack, over the handler's frames that the walk goes back to;
        // without it, it lands on this stack.
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
    }
    if (gReporter) gReporter(gReportedCrash);
    DieWith(gReportedCrash.signal);
}

// The faulting thread may be on a small alternate stack a library gave it, or on what a
// stack overflow left: the reporter gets a stack reserved for it at start-up instead, and
// ends the process from there. The handler's side stays where it is, so that the stack can
// be walked from it once the plain report is safe: the walk may fault or hang on the
// broken stack a crash leaves.
[[noreturn]] void ReportAndDie(const CrashContext& crash, ucontext_t* signalMachine) {
    gReportedCrash = crash;
    gSignalMachine = signalMachine;
    if (signalMachine) {
        std::memcpy(&gReportedMachine, signalMachine, sizeof gReportedMachine);
        gReportedCrash.machineContext = &gReportedMachine;
    }
    if (gReportStack && getcontext(&gReporterContext) == 0) {
        gReporterContext.uc_stack.ss_sp = gReportStack;
        gReporterContext.uc_stack.ss_size = kReportStackBytes;
        gReporterContext.uc_link = nullptr;
        makecontext(&gReporterContext, RunReporter, 0);
        gOnReportStack = true;
        if (swapcontext(&gFaultSide, &gReporterContext) == 0) {
            // Back here only when the reporter asks for the stack.
            for (;;) {
                WalkFaultingStack();
                swapcontext(&gFaultSide, &gReporterContext);
            }
        }
        gOnReportStack = false; // the move failed: report from here
    }
    RunReporter();
}

void Report(const CrashContext& crash, ucontext_t* signalMachine, bool sentFromOutside) {
    const uint64_t self = CurrentThreadId();
    uint64_t reporter = 0;
    if (!gReporterThread.compare_exchange_strong(reporter, self)) {
        // Another thread is reporting: its report ends the process.
        if (reporter != self) Park();
        if (sentFromOutside) return;
        // A broken stack costs the report its stack only.
        if (gWalking) siglongjmp(gWalkEscape, 1);
        Abandon(); // the reporter itself faulted
    }
    gFirstSignal.store(crash.signal);
    CatchQuitAndTimeUp();
    LimitCrashWork(kFirstReportSeconds);
    StopOtherThreads();
    ReportAndDie(crash, signalMachine);
}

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
    // kill() or tgkill() from another process; our own raise() or abort() is a fault.
    const bool sentFromOutside = info && info->si_code <= 0 && info->si_pid != getpid();
    Report(crash, static_cast<ucontext_t*>(context), sentFromOutside);
}

[[noreturn]] void OnTerminate() {
    CrashContext crash;
    crash.signal = SIGABRT;
    DescribeEscapedException(crash);
    Report(crash, nullptr, false);
    std::abort();
}

} // namespace

void InstallCrashSignals(CrashReporterFunction reporter, CrashAbandonFunction abandon) {
    gReporter = reporter;
    gAbandon = abandon;
    // Installed again: what was there before is still the first installation's.
    if (gInstalled) return;
    gInstalled = true;
    stack_t stack{};
    stack.ss_sp = gMainAltStack;
    stack.ss_size = kAltStackBytes;
    sigaltstack(&stack, &gPreviousStack);
    struct sigaction action {};
    action.sa_sigaction = OnCrashSignal;
    // Not deferred: a fault inside the reporter comes back here (and ends the process
    // cleanly) instead of killing it on the spot with a half-written file.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &gPreviousActions[i]);
    gPreviousTerminate = std::set_terminate(OnTerminate);
    // Whatever the unwinder sets up on first use is no work for a signal handler: use it
    // once now (a fault before that is reported without a stack).
    _Unwind_Backtrace([](_Unwind_Context*, void*) { return _URC_END_OF_STACK; }, nullptr);
    gUnwinderReady.store(true);
    // Reserved, not used: the pages are only made when a report runs.
    void* reportStack = mmap(nullptr, kReportStackBytes, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reportStack != MAP_FAILED) gReportStack = reportStack;
}

void RemoveCrashSignals() {
    if (!gInstalled) return;
    gInstalled = false;
    // Only what is still ours goes back: a handler put in after ours belongs to whoever
    // put it there, and the one before ours was theirs to replace.
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction current {};
        if (sigaction(kSignals[i], nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) &&
            current.sa_sigaction == OnCrashSignal)
            sigaction(kSignals[i], &gPreviousActions[i], nullptr);
    }
    if (std::get_terminate() == OnTerminate) std::set_terminate(gPreviousTerminate);
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == gMainAltStack &&
        !(current.ss_flags & SS_ONSTACK)) {
        stack_t previous = gPreviousStack;
        previous.ss_flags &= ~SS_ONSTACK;
        sigaltstack(&previous, nullptr);
    }
    if (gReportStack) munmap(gReportStack, kReportStackBytes);
    gReportStack = nullptr;
    gReporter = nullptr;
    gAbandon = nullptr;
}

int CrashBacktrace(const CrashContext& crash, void** frames, int capacity) {
    if (!gUnwinderReady.load()) return 0;
    if (gOnReportStack) {
        swapcontext(&gReporterContext, &gFaultSide);
    } else {
        WalkFaultingStack();
    }
    // A fault's stack starts where the signal interrupted the code; an escaped exception's
    // has no such frame, and the caller finds where it was thrown.
    int first = 0;
    if (!crash.terminate) {
        if (gInterruptedAt < 0) return 0;
        first = gInterruptedAt;
    }
    const int count = std::min(capacity, gWalkedCount - first);
    std::copy(gWalkedFrames + first, gWalkedFrames + first + count, frames);
    return count;
}

CrashName NameCrash(const CrashContext& crash) {
    if (crash.outOfMemory) return {"No Memory", 0xC0000017};
    if (crash.terminate) return {nullptr, 0xE06D7363}; // an escaped C++ exception
    switch (crash.signal) {
    case SIGSEGV: {
        // A fault just below the stack pointer is the stack running out.
        const uintptr_t sp = crash.stackPointer;
        if (sp != 0 && crash.faultAddress + 65536 > sp && crash.faultAddress < sp + 65536)
            return {"Stack Overflow", 0xC00000FD};
        return {"Access Violation", 0xC0000005};
    }
    case SIGBUS:
        if (crash.code == BUS_ADRALN) return {"Data Type Misalignment", 0x80000002};
        return {"In Page Error", 0xC0000006};
    case SIGFPE:
        switch (crash.code) {
        case FPE_INTDIV:
            return {"Integer Divide by Zero", 0xC0000094};
        case FPE_INTOVF:
            return {"Integer Overflow", 0xC0000095};
        case FPE_FLTDIV:
            return {"Divide by Zero", 0xC000008E};
        case FPE_FLTOVF:
            return {"Float Overflow", 0xC0000091};
        case FPE_FLTUND:
            return {"Float Underflow", 0xC0000093};
        case FPE_FLTRES:
            return {"Float Inexact Result", 0xC000008F};
        case FPE_FLTSUB:
            return {"Array Bounds Exceeded", 0xC000008C};
        default:
            return {"Float Invalid Operation", 0xC0000090};
        }
    case SIGILL:
        if (crash.code == ILL_PRVOPC || crash.code == ILL_PRVREG)
            return {"Privileged Instruction", 0xC0000096};
        return {"Illegal Instruction", 0xC000001D};
    case SIGTRAP:
        return {"Breakpoint", 0x80000003};
    default: // abort(): the code Windows gives a fatal application exit
        return {nullptr, 0x40000015};
    }
}

void ReadCrashRegisters(const CrashContext& crash, CrashRegisters& registers) {
    registers.count = 0;
    registers.closing = "";
#if defined(__x86_64__)
    if (!crash.machineContext) return;
    const auto* uc = static_cast<const ucontext_t*>(crash.machineContext);
    const greg_t* r = uc->uc_mcontext.gregs;
    registers.Add("RAX:", uint64_t(r[REG_RAX]), 16);
    registers.Add(" RBX:", uint64_t(r[REG_RBX]), 16);
    registers.Add(" RCX:", uint64_t(r[REG_RCX]), 16);
    registers.Add(" RDX:", uint64_t(r[REG_RDX]), 16);
    registers.Add(" RSI:", uint64_t(r[REG_RSI]), 16);
    registers.Add(" RDI:", uint64_t(r[REG_RDI]), 16);
    registers.Add(" \r\nR8:", uint64_t(r[REG_R8]), 16);
    registers.Add(" R9:", uint64_t(r[REG_R9]), 16);
    registers.Add(" R10:", uint64_t(r[REG_R10]), 16);
    registers.Add(" R11:", uint64_t(r[REG_R11]), 16);
    registers.Add(" R12:", uint64_t(r[REG_R12]), 16);
    registers.Add(" R13:", uint64_t(r[REG_R13]), 16);
    registers.Add(" \r\nR14:", uint64_t(r[REG_R14]), 16);
    registers.Add(" R15:", uint64_t(r[REG_R15]), 16);
    registers.Add("\r\nRIP:", uint64_t(r[REG_RIP]), 16);
    registers.Add(" RSP:", uint64_t(r[REG_RSP]), 16);
    registers.Add("  RBP:", uint64_t(r[REG_RBP]), 16);
    // CS, GS and FS are packed into one word, low to high.
    const uint64_t segments = uint64_t(r[REG_CSGSFS]);
    registers.Add("\r\nCS:", segments & 0xFFFF, 4);
    registers.Add(" GS:", (segments >> 16) & 0xFFFF, 4);
    registers.Add(" FS:", (segments >> 32) & 0xFFFF, 4);
    registers.Add("\r\nFlags:", uint64_t(r[REG_EFL]), 8);
    registers.closing = "\r\n\r\n";
#else
    (void)crash;
    registers.closing = "Registers: not recorded on this processor\r\n\r\n";
#endif
}

void RaiseCrashOnPurpose() {
    raise(SIGTRAP);
    std::abort();
}

void LimitCrashWork(unsigned seconds) {
    alarm(seconds);
}

bool QuitRequestedDuringCrash() {
    return gQuitRequested != 0;
}

uint64_t CurrentThreadId() {
    return uint64_t(syscall(SYS_gettid));
}

CrashStackForThread::CrashStackForThread() {
    void* memory =
        mmap(nullptr, kAltStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kAltStackBytes;
    if (sigaltstack(&stack, nullptr) != 0) {
        munmap(memory, kAltStackBytes);
        return;
    }
    stack_ = memory;
}

CrashStackForThread::~CrashStackForThread() {
    if (!stack_) return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    munmap(stack_, kAltStackBytes);
}

} // namespace Quilo

namespace Quilo {
namespace {

void CopyText(char* out, size_t size, const char* text) {
    size_t i = 0;
    for (; text && text[i] && i + 1 < size; ++i)
        out[i] = text[i];
    out[i] = 0;
}

void AppendText(char* out, size_t size, const char* text) {
    const size_t used = strnlen(out, size);
    CopyText(out + used, size - used, text);
}

uintptr_t ParseHex(const char*& at) {
    uintptr_t value = 0;
    for (;; ++at) {
        const char c = *at;
        if (c >= '0' && c <= '9') {
            value = value * 16 + uintptr_t(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value = value * 16 + uintptr_t(c - 'a' + 10);
        } else {
            return value;
        }
    }
}

} // namespace

void ReadSystemFacts(SystemFacts& facts) {
    SystemFact& kernel = facts.facts[0];
    SystemFact& distribution = facts.facts[1];
    facts.count = 2;
    kernel.label = "Kernel";
    distribution.label = "Distribution";
    utsname name{};
    if (uname(&name) == 0) {
        CopyText(kernel.value, sizeof kernel.value, name.sysname);
        const char* const parts[] = {name.release, name.version, name.machine};
        for (const char* part : parts) {
            AppendText(kernel.value, sizeof kernel.value, " ");
            AppendText(kernel.value, sizeof kernel.value, part);
        }
    }
    // PRETTY_NAME from the distribution's release file (the one in /usr/lib where /etc has
    // none): a line of its own, its value quoted or not.
    char release[4096] = {'\n'};
    int file = open("/etc/os-release", O_RDONLY | O_CLOEXEC);
    if (file < 0) file = open("/usr/lib/os-release", O_RDONLY | O_CLOEXEC);
    if (file >= 0) {
        size_t used = 1;
        ssize_t got = 0;
        while (used + 1 < sizeof release &&
               (got = read(file, release + used, sizeof release - 1 - used)) > 0)
            used += size_t(got);
        close(file);
    }
    constexpr char kKey[] = "\nPRETTY_NAME=";
    if (const char* pretty = std::strstr(release, kKey)) {
        pretty += sizeof kKey - 1;
        size_t length = std::strcspn(pretty, "\n");
        if (length >= 2 && (pretty[0] == '"' || pretty[0] == '\'') &&
            pretty[length - 1] == pretty[0])
            ++pretty, length -= 2;
        CopyText(distribution.value, std::min(sizeof distribution.value, length + 1), pretty);
    }
}

void ReadLoadedModules() {
    gMaps[0] = 0;
    const int file = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    size_t used = 0;
    ssize_t got = 0;
    while (used + 1 < kMapsBytes && (got = read(file, gMaps + used, kMapsBytes - 1 - used)) > 0)
        used += size_t(got);
    close(file);
    gMaps[used] = 0;
}

ModuleSpot FindModule(uintptr_t address) {
    ModuleSpot spot;
    const char* previousPath = nullptr;
    size_t previousLength = 0;
    int section = 0;
    for (const char* line = gMaps; *line;) {
        const char* end = std::strchr(line, '\n');
        if (!end) end = line + std::strlen(line);
        const char* at = line;
        const uintptr_t start = ParseHex(at);
        ++at;
        const uintptr_t stop = ParseHex(at);
        const char* path = static_cast<const char*>(std::memchr(line, '/', size_t(end - line)));
        const size_t pathLength = path ? size_t(end - path) : 0;
        if (path && previousPath && pathLength == previousLength &&
            std::memcmp(path, previousPath, pathLength) == 0) {
            ++section;
        } else {
            section = 1;
        }
        previousPath = path;
        previousLength = pathLength;
        if (address >= start && address < stop && path) {
            const char* name = path;
            for (const char* c = path; c < end; ++c)
                if (*c == '/') name = c + 1;
            spot.name = name;
            spot.nameLength = size_t(end - name);
            spot.section = section;
            spot.offset = address - start;
            return spot;
        }
        line = *end ? end + 1 : end;
    }
    return spot;
}

bool IsRuntimeModule(const ModuleSpot& spot) {
    static const char* const kRuntimes[] = {"libstdc++.", "libgcc_s.", "libasan.", "libubsan.",
                                            "liblsan.",   "libtsan.",  "libc.so",  "libc++"};
    for (const char* runtime : kRuntimes) {
        const size_t length = std::strlen(runtime);
        if (spot.nameLength >= length && std::memcmp(spot.name, runtime, length) == 0) return true;
    }
    return false;
}

} // namespace Quilo
