#include "platform/CrashSignals.h"
#include "platform/CrashSignals_internal.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
// windows.h first: the others build on its types.
#include <windows.h>

#include <psapi.h>
#include <tlhelp32.h>

namespace Quilo {
namespace {

// The stack left to a thread whose stack has run out: enough to start the reporting thread.
constexpr ULONG kGuaranteedStack = 64 * 1024;
// The thread that reports a stack overflow: room for the reporter, symbolising included.
constexpr SIZE_T kReporterStack = 1024 * 1024;
// The plain report is a few reads and one write: far less than this unless a lock held
// by the faulting code blocks it.
constexpr unsigned kFirstReportSeconds = 5;
// What an escaped C++ exception and abort() leave as exit status on Windows.
constexpr UINT kAbortExitCode = 3;
constexpr int kMaxModules = 256;
constexpr size_t kModuleNameBytes = MAX_PATH * 3;

CrashReporterFunction gReporter = nullptr;
CrashAbandonFunction gAbandon = nullptr;
std::atomic<DWORD> gReporterThread{0};
std::atomic<UINT> gExitCode{kAbortExitCode};
DWORD gWatchdogThread = 0;
HANDLE gWatchdog = nullptr;
std::atomic<bool> gWatchdogEnds{false};
HANDLE gDeadlineChanged = nullptr;
std::atomic<ULONGLONG> gDeadline{0};
// What InstallCrashSignals found in place, for RemoveCrashSignals to put back.
bool gInstalled = false;
LPTOP_LEVEL_EXCEPTION_FILTER gPreviousFilter = nullptr;
std::terminate_handler gPreviousTerminate = nullptr;
PVOID gVectoredHandler = nullptr;

// The overflowing thread's fault, handed to the thread that reports it.
EXCEPTION_RECORD gOverflowRecord;
CONTEXT gOverflowContext;
DWORD gOverflowThread = 0;

struct LoadedModule {
    uintptr_t base = 0;
    uintptr_t size = 0;
    char name[kModuleNameBytes] = {};
    size_t nameLength = 0;
};
LoadedModule gModules[kMaxModules];
int gModuleCount = 0;

[[noreturn]] void EndProcess(UINT code) {
    TerminateProcess(GetCurrentProcess(), code);
    ExitProcess(code);
}

[[noreturn]] void Abandon() {
    if (gAbandon) gAbandon();
    EndProcess(gExitCode.load());
}

// Sleeps until the deadline LimitCrashWork set, then abandons the report. Started before
// any crash: a thread started from a crash handler may wait for a lock the fault holds.
DWORD WINAPI Watchdog(void*) {
    for (;;) {
        const ULONGLONG deadline = gDeadline.load();
        DWORD wait = INFINITE;
        if (deadline != 0) {
            const ULONGLONG now = GetTickCount64();
            wait = now >= deadline ? 0 : DWORD(std::min<ULONGLONG>(deadline - now, INFINITE - 1));
        }
        if (WaitForSingleObject(gDeadlineChanged, wait) == WAIT_TIMEOUT && deadline != 0 &&
            gDeadline.load() == deadline)
            Abandon();
        if (gWatchdogEnds.load()) return 0;
    }
}

// Every other thread of ours is suspended, so that none runs game code while the report is
// made (the overflowing thread waits for its reporter anyway).
void StopOtherThreads() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    const DWORD process = GetCurrentProcessId();
    const DWORD self = GetCurrentThreadId();
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != process || entry.th32ThreadID == self ||
            entry.th32ThreadID == gWatchdogThread)
            continue;
        if (const HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)) {
            SuspendThread(thread);
            CloseHandle(thread);
        }
    }
    CloseHandle(snapshot);
}

[[noreturn]] void Report(const CrashContext& crash) {
    const DWORD self = GetCurrentThreadId();
    DWORD reporter = 0;
    if (!gReporterThread.compare_exchange_strong(reporter, self)) {
        // Another thread is reporting: its report ends the process.
        if (reporter != self) {
            for (;;)
                Sleep(INFINITE);
        }
        Abandon(); // the reporter itself faulted
    }
    gExitCode.store(crash.terminate ? kAbortExitCode : UINT(crash.exception));
    // No system fault dialog after ours.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    LimitCrashWork(kFirstReportSeconds);
    StopOtherThreads();
    if (gReporter) gReporter(crash);
    EndProcess(gExitCode.load());
}

CrashContext FromException(const EXCEPTION_RECORD& record, const CONTEXT& context) {
    CrashContext crash;
    crash.exception = uint32_t(record.ExceptionCode);
    // For an access violation the second parameter is the address that was accessed.
    if ((record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION ||
         record.ExceptionCode == EXCEPTION_IN_PAGE_ERROR) &&
        record.NumberParameters >= 2)
        crash.faultAddress = uintptr_t(record.ExceptionInformation[1]);
    crash.instruction = uintptr_t(record.ExceptionAddress);
    crash.stackPointer = uintptr_t(context.Rsp);
    crash.machineContext = &context;
    return crash;
}

DWORD WINAPI ReportOverflow(void*) {
    Report(FromException(gOverflowRecord, gOverflowContext));
}

// First in line for every exception, but takes only a stack overflow: the filter would run
// on the stack that has run out. The report is made by a thread with a stack of its own
// while this one waits.
LONG WINAPI OnVectoredException(EXCEPTION_POINTERS* pointers) {
    if (pointers->ExceptionRecord->ExceptionCode != EXCEPTION_STACK_OVERFLOW)
        return EXCEPTION_CONTINUE_SEARCH;
    gOverflowRecord = *pointers->ExceptionRecord;
    gOverflowContext = *pointers->ContextRecord;
    gOverflowThread = GetCurrentThreadId();
    const HANDLE reporter =
        CreateThread(nullptr, kReporterStack, ReportOverflow, nullptr, 0, nullptr);
    if (reporter) WaitForSingleObject(reporter, INFINITE);
    EndProcess(EXCEPTION_STACK_OVERFLOW);
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* pointers) {
    Report(FromException(*pointers->ExceptionRecord, *pointers->ContextRecord));
}

[[noreturn]] void OnTerminate() {
    CrashContext crash;
    DescribeEscapedException(crash);
    Report(crash);
}

void CopyText(char* out, size_t size, const char* text) {
    size_t i = 0;
    for (; text && text[i] && i + 1 < size; ++i)
        out[i] = text[i];
    out[i] = 0;
}

const IMAGE_NT_HEADERS* NtHeaders(uintptr_t base) {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    return reinterpret_cast<const IMAGE_NT_HEADERS*>(base + uintptr_t(dos->e_lfanew));
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(const char* text, size_t length, const char* prefix) {
    const size_t prefixLength = std::strlen(prefix);
    if (length < prefixLength) return false;
    for (size_t i = 0; i < prefixLength; ++i)
        if (AsciiLower(text[i]) != prefix[i]) return false;
    return true;
}

struct NamedException {
    uint32_t code;
    const char* name;
};
constexpr NamedException kExceptionNames[] = {
    {0x40000005, "Segment Notification"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single step"},
    {0x00000000, "Wait 0"},
    {0x00000080, "Abandoned Wait 0"},
    {0x000000C0, "User APC"},
    {0x00000102, "Timeout"},
    {0x00000103, "Pending"},
    {0x80000001, "Guard Page Violation"},
    {0x80000002, "Data Type Misalignment"},
    {0xC0000005, "Access Violation"},
    {0xC0000006, "In Page Error"},
    {0xC0000017, "No Memory"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Divide by Zero"},
    {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"},
    {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},
    {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"},
    {0xC00000FD, "Stack Overflow"},
    {0xC000013A, "Ctrl+C Exit"},
};

} // namespace

void InstallCrashSignals(CrashReporterFunction reporter, CrashAbandonFunction abandon) {
    gReporter = reporter;
    gAbandon = abandon;
    // Installed again: what was there before is still the first installation's.
    if (gInstalled) return;
    gInstalled = true;
    gWatchdogEnds.store(false);
    gDeadlineChanged = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (gDeadlineChanged) {
        gWatchdog = CreateThread(nullptr, 64 * 1024, Watchdog, nullptr,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, &gWatchdogThread);
    }
    ULONG guarantee = kGuaranteedStack;
    SetThreadStackGuarantee(&guarantee);
    gVectoredHandler = AddVectoredExceptionHandler(1, OnVectoredException);
    gPreviousFilter = SetUnhandledExceptionFilter(OnUnhandledException);
    gPreviousTerminate = std::set_terminate(OnTerminate);
}

void RemoveCrashSignals() {
    if (!gInstalled) return;
    gInstalled = false;
    // Only what is still ours goes back: a filter put in after ours belongs to whoever put
    // it there (reading the filter means setting it, so theirs is set again).
    const LPTOP_LEVEL_EXCEPTION_FILTER current = SetUnhandledExceptionFilter(gPreviousFilter);
    if (current != OnUnhandledException) SetUnhandledExceptionFilter(current);
    if (std::get_terminate() == OnTerminate) std::set_terminate(gPreviousTerminate);
    if (gVectoredHandler) RemoveVectoredExceptionHandler(gVectoredHandler);
    gVectoredHandler = nullptr;
    if (gWatchdog) {
        gWatchdogEnds.store(true);
        SetEvent(gDeadlineChanged);
        WaitForSingleObject(gWatchdog, INFINITE);
        CloseHandle(gWatchdog);
        gWatchdog = nullptr;
        gWatchdogThread = 0;
    }
    if (gDeadlineChanged) CloseHandle(gDeadlineChanged);
    gDeadlineChanged = nullptr;
    gReporter = nullptr;
    gAbandon = nullptr;
}

CrashName NameCrash(const CrashContext& crash) {
    if (crash.outOfMemory) return {"No Memory", 0xC0000017};
    if (crash.terminate) return {nullptr, 0xE06D7363}; // an escaped C++ exception
    for (const NamedException& named : kExceptionNames)
        if (named.code == crash.exception) return {named.name, named.code};
    return {nullptr, crash.exception};
}

// From the fault's registers with the unwind tables every x64 module carries (.pdata): the
// filter runs on top of the system's exception dispatch, and a stack overflow is reported
// from another thread. A function without an entry is a leaf: its return address is on
// the top of the stack.
int CrashBacktrace(const CrashContext& crash, void** frames, int capacity) {
    if (!crash.machineContext)
        return RtlCaptureStackBackTrace(0, DWORD(std::min(capacity, 62)), frames, nullptr);
    CONTEXT context = *static_cast<const CONTEXT*>(crash.machineContext);
    int stored = 0;
    while (stored < capacity && context.Rip != 0) {
        frames[stored++] = reinterpret_cast<void*>(context.Rip);
        DWORD64 imageBase = 0;
        // The instruction of a return address is the call before it.
        const DWORD64 lookup = stored == 1 ? context.Rip : context.Rip - 1;
        if (RUNTIME_FUNCTION* entry = RtlLookupFunctionEntry(lookup, &imageBase, nullptr)) {
            void* handlerData = nullptr;
            DWORD64 establisherFrame = 0;
            RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, entry, &context,
                             &handlerData, &establisherFrame, nullptr);
        } else {
            if (context.Rsp == 0 || IsBadReadPtr(reinterpret_cast<const void*>(context.Rsp), 8))
                break;
            context.Rip = *reinterpret_cast<const DWORD64*>(context.Rsp);
            context.Rsp += 8;
        }
    }
    return stored;
}

void ReadCrashRegisters(const CrashContext& crash, CrashRegisters& registers) {
    registers.count = 0;
    registers.closing = "";
    if (!crash.machineContext) return;
    const CONTEXT& c = *static_cast<const CONTEXT*>(crash.machineContext);
    registers.Add("RAX:", c.Rax, 16);
    registers.Add(" RBX:", c.Rbx, 16);
    registers.Add(" RCX:", c.Rcx, 16);
    registers.Add(" RDX:", c.Rdx, 16);
    registers.Add(" RSI:", c.Rsi, 16);
    registers.Add(" RDI:", c.Rdi, 16);
    registers.Add(" \r\nR8:", c.R8, 16);
    registers.Add(" R9:", c.R9, 16);
    registers.Add(" R10:", c.R10, 16);
    registers.Add(" R11:", c.R11, 16);
    registers.Add(" R12:", c.R12, 16);
    registers.Add(" R13:", c.R13, 16);
    registers.Add(" \r\nR14:", c.R14, 16);
    registers.Add(" R15:", c.R15, 16);
    registers.Add("\r\nRIP:", c.Rip, 16);
    registers.Add(" RSP:", c.Rsp, 16);
    registers.Add("  RBP:", c.Rbp, 16);
    registers.Add("\r\nCS:", c.SegCs, 4);
    registers.Add(" SS:", c.SegSs, 4);
    registers.Add(" DS:", c.SegDs, 4);
    registers.Add(" ES:", c.SegEs, 4);
    registers.Add(" FS:", c.SegFs, 4);
    registers.Add(" GS:", c.SegGs, 4);
    registers.Add("\r\nFlags:", c.EFlags, 8);
    registers.closing = "\r\n\r\n";
}

void RaiseCrashOnPurpose() {
    // Through a pointer the compiler cannot see to be null, so that it stays a real store.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 0;
    std::abort();
}

void LimitCrashWork(unsigned seconds) {
    gDeadline.store(seconds == 0 ? 0 : GetTickCount64() + ULONGLONG(seconds) * 1000);
    if (gDeadlineChanged) SetEvent(gDeadlineChanged);
}

// Windows has no quit signals; the console's Ctrl+C is itself an exception.
bool QuitRequestedDuringCrash() {
    return false;
}

uint64_t CurrentThreadId() {
    // The overflowing thread's report is made by another: it names the one that faulted.
    const DWORD self = GetCurrentThreadId();
    return gOverflowThread != 0 && self == gReporterThread.load() ? gOverflowThread : self;
}

CrashStackForThread::CrashStackForThread() {
    ULONG guarantee = kGuaranteedStack;
    SetThreadStackGuarantee(&guarantee);
}

CrashStackForThread::~CrashStackForThread() = default;

void ReadSystemFacts(SystemFacts& facts) {
    facts.count = 0;
    // The true version: GetVersionEx answers what the program's manifest asks for.
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll) return;
    SystemFact& windows = facts.facts[facts.count++];
    windows.label = "Windows Ver";
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    const auto getVersion = reinterpret_cast<RtlGetVersionFunction>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (getVersion && getVersion(&version) == 0) {
        char servicePack[128] = {};
        WideCharToMultiByte(CP_UTF8, 0, version.szCSDVersion, -1, servicePack,
                            sizeof servicePack - 1, nullptr, nullptr);
        wsprintfA(windows.value, "%s %lu.%lu %s Build %lu",
                  version.dwPlatformId == VER_PLATFORM_WIN32_NT ? "NT" : "9x",
                  version.dwMajorVersion, version.dwMinorVersion, servicePack,
                  version.dwBuildNumber);
    }
    // Under wine the report says so, and which wine.
    using WineVersionFunction = const char*(CDECL*)();
    const auto wineVersion = reinterpret_cast<WineVersionFunction>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_version")));
    if (wineVersion) {
        SystemFact& wine = facts.facts[facts.count++];
        wine.label = "Wine";
        CopyText(wine.value, sizeof wine.value, wineVersion());
    }
}

void ReadLoadedModules() {
    HMODULE handles[kMaxModules];
    DWORD bytes = 0;
    gModuleCount = 0;
    if (!K32EnumProcessModules(GetCurrentProcess(), handles, sizeof handles, &bytes)) return;
    const int count = std::min(int(bytes / sizeof(HMODULE)), kMaxModules);
    for (int i = 0; i < count; ++i) {
        LoadedModule& module = gModules[gModuleCount];
        module.base = reinterpret_cast<uintptr_t>(handles[i]);
        module.size = NtHeaders(module.base)->OptionalHeader.SizeOfImage;
        wchar_t path[MAX_PATH];
        const DWORD length = GetModuleFileNameW(handles[i], path, MAX_PATH);
        DWORD nameStart = 0;
        for (DWORD c = 0; c < length; ++c)
            if (path[c] == L'\\' || path[c] == L'/') nameStart = c + 1;
        const int nameBytes =
            WideCharToMultiByte(CP_UTF8, 0, path + nameStart, int(length - nameStart), module.name,
                                int(kModuleNameBytes - 1), nullptr, nullptr);
        module.nameLength = size_t(std::max(nameBytes, 0));
        module.name[module.nameLength] = 0;
        ++gModuleCount;
    }
}

// The classic logical address: the PE section holding the address (1-based) and the
// offset into it.
ModuleSpot FindModule(uintptr_t address) {
    ModuleSpot spot;
    for (int i = 0; i < gModuleCount; ++i) {
        const LoadedModule& module = gModules[i];
        if (address < module.base || address - module.base >= module.size) continue;
        spot.name = module.name;
        spot.nameLength = module.nameLength;
        const IMAGE_NT_HEADERS* headers = NtHeaders(module.base);
        const uintptr_t rva = address - module.base;
        const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(headers);
        for (int s = 0; s < headers->FileHeader.NumberOfSections; ++s, ++section) {
            const uintptr_t size = std::max(section->Misc.VirtualSize, section->SizeOfRawData);
            if (rva >= section->VirtualAddress && rva < section->VirtualAddress + size) {
                spot.section = s + 1;
                spot.offset = rva - section->VirtualAddress;
                return spot;
            }
        }
        spot.offset = rva;
        return spot;
    }
    return spot;
}

bool IsRuntimeModule(const ModuleSpot& spot) {
    static const char* const kRuntimes[] = {"libstdc++", "libgcc_s", "libwinpthread",
                                            "ucrtbase.", "msvcrt.",  "kernelbase.",
                                            "ntdll.",    "kernel32."};
    for (const char* runtime : kRuntimes)
        if (StartsWithNoCase(spot.name, spot.nameLength, runtime)) return true;
    return false;
}

} // namespace Quilo
