#include "framework/crash/CrashReporter.h"

#include "framework/app/ZurerEzaBase.h"
#include "framework/crash/CrashWindow.h"
#include "platform/CrashSignals.h"
#include "platform/CrashSymbols.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <ucontext.h>
#include <unistd.h>

namespace Quilo {
namespace {

constexpr int kMaxFrames = 64;
constexpr size_t kReportBytes = 64 * 1024;
constexpr size_t kPathBytes = 4096;
// Saving a recording and naming the stack's functions take a few seconds at most; longer
// means a lock held by a stopped thread.
constexpr unsigned kFullReportSeconds = 20;

// Text built without allocating: fixed buffers, own number formatting.
class ReportText {
  public:
    void Add(const char* text) {
        while (text && *text && used_ + 1 < kReportBytes)
            text_[used_++] = *text++;
        text_[used_] = 0;
    }
    void Add(const char* text, size_t length) {
        for (size_t i = 0; i < length && used_ + 1 < kReportBytes; ++i)
            text_[used_++] = text[i];
        text_[used_] = 0;
    }
    void Hex(uint64_t value, int minDigits) {
        char digits[17];
        int n = 0;
        do {
            digits[n++] = "0123456789ABCDEF"[value & 15];
            value >>= 4;
        } while (value != 0);
        while (n < minDigits && n < 16)
            digits[n++] = '0';
        while (n > 0)
            Add(&digits[--n], 1);
    }
    void Decimal(uint64_t value) {
        char digits[21];
        int n = 0;
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (n > 0)
            Add(&digits[--n], 1);
    }
    void Clear() { used_ = 0, text_[0] = 0; }
    const char* Text() const { return text_; }
    size_t Size() const { return used_; }

  private:
    char text_[kReportBytes] = {};
    size_t used_ = 0;
};

ReportText gReport;
void* gFrames[kMaxFrames];
int gFrameCount = 0;
// Where the stack starts: the faulting instruction, or for an escaped exception the frame
// that threw it.
uintptr_t gFaultAt = 0;
SystemFacts gFacts;
MediaFacts gMedia;
// Filled before any crash, so that the handler only reads them.
char gReportPath[kPathBytes] = "crash.txt";
char gPartialPath[kPathBytes + 16] = "crash.txt.partial";
bool gReportToFile = true;
// The line the window shows above the report: where it was saved, or why not.
char gSavedLine[kPathBytes + 256] = {};

void AddModuleLine(const ModuleSpot& spot) {
    gReport.Hex(uint64_t(spot.section), 4);
    gReport.Add(":");
    gReport.Hex(spot.offset, 8);
    gReport.Add(" ");
    gReport.Add(spot.name, spot.nameLength);
}

void AddHeader(const CrashContext& crash) {
    const CrashName named = NameCrash(crash);
    if (named.name) {
        gReport.Add("Exception: ");
        gReport.Add(named.name);
        gReport.Add(" (code 0x");
    } else {
        gReport.Add("Unknown exception: (code 0x");
    }
    gReport.Hex(named.code, 1);
    gReport.Add(") at address ");
    gReport.Hex(gFaultAt, 8);
    gReport.Add(" in thread ");
    gReport.Hex(CurrentThreadId(), 1);
    gReport.Add("\r\n");
    if (crash.exceptionType) {
        gReport.Add("C++ exception: ");
        gReport.Add(crash.exceptionType);
        if (crash.exceptionWhat) {
            gReport.Add(": ");
            gReport.Add(crash.exceptionWhat);
        }
        gReport.Add("\r\n");
    }
    const ModuleSpot spot = FindModule(gFaultAt);
    gReport.Add("Module: ");
    gReport.Add(spot.name, spot.nameLength);
    gReport.Add("\r\nLogical Address: ");
    gReport.Hex(uint64_t(spot.section), 4);
    gReport.Add(":");
    gReport.Hex(spot.offset, 8);
    gReport.Add("\r\n\r\n");
}

// The handler's own frames come first; the stack starts at the faulting instruction, or
// for an escaped exception past the language run-time's frames (terminate, the throw, the
// allocator) at the frame that threw.
void CaptureStack(const CrashContext& crash) {
    void* raw[kMaxFrames];
    const int count = CrashBacktrace(raw, kMaxFrames);
    int first = -1;
    if (crash.instruction != 0) {
        for (int i = 0; i < count && first < 0; ++i)
            if (reinterpret_cast<uintptr_t>(raw[i]) == crash.instruction) first = i;
    } else {
        // The unwinder's own frame (or its sanitizer wrapper), the reporter's, then the
        // run-time's (terminate, the unwinding, the throw, the allocator).
        const auto inRuntime = [&](int i) {
            return IsRuntimeModule(FindModule(reinterpret_cast<uintptr_t>(raw[i])));
        };
        int i = 0;
        while (i < count && inRuntime(i))
            ++i;
        while (i < count && !inRuntime(i))
            ++i;
        while (i < count && inRuntime(i))
            ++i;
        if (i < count) first = i;
    }
    gFrameCount = 0;
    if (first < 0) {
        first = 0;
        if (crash.instruction != 0)
            gFrames[gFrameCount++] = reinterpret_cast<void*>(crash.instruction);
    }
    for (int i = first; i < count && gFrameCount < kMaxFrames; ++i)
        gFrames[gFrameCount++] = raw[i];
    gFaultAt = crash.instruction != 0 || gFrameCount == 0 ? crash.instruction
                                                          : reinterpret_cast<uintptr_t>(gFrames[0]);
}

void AddRawStack() {
    for (int i = 0; i < gFrameCount; ++i) {
        const auto address = reinterpret_cast<uintptr_t>(gFrames[i]);
        gReport.Hex(address, 16);
        gReport.Add("  ");
        AddModuleLine(FindModule(address));
        gReport.Add("\r\n");
    }
    gReport.Add("\r\n");
}

void AddRegisters(const CrashContext& crash) {
#if defined(__x86_64__)
    if (!crash.machineContext) return;
    const auto* uc = static_cast<const ucontext_t*>(crash.machineContext);
    const greg_t* r = uc->uc_mcontext.gregs;
    struct Named {
        const char* name;
        int index;
    };
    const Named rows[][6] = {
        {{"RAX", REG_RAX},
         {"RBX", REG_RBX},
         {"RCX", REG_RCX},
         {"RDX", REG_RDX},
         {"RSI", REG_RSI},
         {"RDI", REG_RDI}},
        {{"R8", REG_R8},
         {"R9", REG_R9},
         {"R10", REG_R10},
         {"R11", REG_R11},
         {"R12", REG_R12},
         {"R13", REG_R13}},
    };
    for (const auto& row : rows) {
        for (const Named& reg : row) {
            gReport.Add(reg.name);
            gReport.Add(":");
            gReport.Hex(uint64_t(r[reg.index]), 16);
            gReport.Add(" ");
        }
        gReport.Add("\r\n");
    }
    gReport.Add("R14:");
    gReport.Hex(uint64_t(r[REG_R14]), 16);
    gReport.Add(" R15:");
    gReport.Hex(uint64_t(r[REG_R15]), 16);
    gReport.Add("\r\nRIP:");
    gReport.Hex(uint64_t(r[REG_RIP]), 16);
    gReport.Add(" RSP:");
    gReport.Hex(uint64_t(r[REG_RSP]), 16);
    gReport.Add("  RBP:");
    gReport.Hex(uint64_t(r[REG_RBP]), 16);
    // CS, GS and FS are packed into one word, low to high.
    const uint64_t segments = uint64_t(r[REG_CSGSFS]);
    gReport.Add("\r\nCS:");
    gReport.Hex(segments & 0xFFFF, 4);
    gReport.Add(" GS:");
    gReport.Hex((segments >> 16) & 0xFFFF, 4);
    gReport.Add(" FS:");
    gReport.Hex((segments >> 32) & 0xFFFF, 4);
    gReport.Add("\r\nFlags:");
    gReport.Hex(uint64_t(r[REG_EFL]), 8);
    gReport.Add("\r\n\r\n");
#else
    (void)crash;
    gReport.Add("Registers: not recorded on this processor\r\n\r\n");
#endif
}

void AddSystem(bool withMedia) {
    gReport.Add("Kernel: ");
    gReport.Add(gFacts.kernel);
    gReport.Add("\r\nDistribution: ");
    gReport.Add(gFacts.distribution);
    gReport.Add("\r\n");
    if (!withMedia) return;
    gReport.Add("SDL Ver: ");
    gReport.Add(gMedia.sdlVersion);
    gReport.Add("\r\nVideo Driver: ");
    gReport.Add(gMedia.videoDriver ? gMedia.videoDriver : "none");
    gReport.Add("\r\nAudio Driver: ");
    gReport.Add(gMedia.audioDriver ? gMedia.audioDriver : "none");
    gReport.Add("\r\n");
}

// Function names and source lines, once the plain report is safe on disk.
void AddSymbolisedStack() {
    const CrashSymbols symbols;
    for (int i = 0; i < gFrameCount; ++i) {
        const auto address = reinterpret_cast<uintptr_t>(gFrames[i]);
        const bool isReturnAddress = !(i == 0 && address == gFaultAt);
        const CrashSymbols::Place place = symbols.Describe(address, isReturnAddress);
        gReport.Hex(address, 16);
        gReport.Add(" ");
        if (!place.function.empty()) {
            gReport.Add(place.function.c_str());
            gReport.Add("+");
            gReport.Hex(place.offset, 1);
        } else {
            AddModuleLine(FindModule(address));
        }
        gReport.Add("\r\n");
        if (!place.source.empty()) {
            gReport.Add("    ");
            gReport.Add(place.source.c_str());
            gReport.Add(" line ");
            gReport.Decimal(uint64_t(place.line));
            gReport.Add("\r\n");
        }
    }
    gReport.Add("\r\n");
}

void BuildReport(const CrashContext& crash, bool symbols) {
    gReport.Clear();
    AddHeader(crash);
    if (symbols) {
        AddSymbolisedStack();
    } else {
        AddRawStack();
    }
    AddRegisters(crash);
    AddSystem(symbols);
}

void Say(const char* text) {
    CrashSay(text, std::strlen(text));
}

void AppendTo(char* out, size_t size, const char* text) {
    size_t used = std::strlen(out);
    while (*text && used + 1 < size)
        out[used++] = *text++;
    out[used] = 0;
}

// The plain report on disk, and standard error saying where; when it cannot be saved, an
// older report there is removed so that it is not taken for this crash's.
bool SaveFirstReport() {
    gReport.Add("\n");
    if (!gReportToFile) return false;
    const int error = WriteCrashFile(gReportPath, gPartialPath, gReport.Text(), gReport.Size());
    gSavedLine[0] = 0;
    if (error == 0) {
        AppendTo(gSavedLine, sizeof gSavedLine, "This report was saved in ");
        AppendTo(gSavedLine, sizeof gSavedLine, gReportPath);
    } else {
        AppendTo(gSavedLine, sizeof gSavedLine, "This report could not be saved in ");
        AppendTo(gSavedLine, sizeof gSavedLine, gReportPath);
        AppendTo(gSavedLine, sizeof gSavedLine, " (");
        AppendTo(gSavedLine, sizeof gSavedLine, CrashErrorText(error));
        AppendTo(gSavedLine, sizeof gSavedLine, ")");
        if (RemoveCrashFile(gReportPath) != 0)
            AppendTo(gSavedLine, sizeof gSavedLine,
                     "; the older crash.txt there could not be removed and is not this crash's");
    }
    Say("Fatal error: ");
    Say(gSavedLine);
    Say("\n");
    return error == 0;
}

void OnCrash(const CrashContext& crash) {
    // Async-signal-safe until the plain report is on disk.
    ReadLoadedModules();
    ReadSystemFacts(gFacts);
    CaptureStack(crash);
    BuildReport(crash, false);
    const bool saved = SaveFirstReport();

    // What follows may allocate or take locks: it has a time limit.
    LimitCrashWork(kFullReportSeconds);
    // The report of a crash in a playback is not the player's to paste anywhere.
    const bool playingDemo = gApp && gApp->playingDemo;
    // First: a recording is what a crash loses for good.
    if (gApp) gApp->SaveDemoAfterCrash();
    if (QuitRequestedDuringCrash()) return;
    ReadMediaFacts(gMedia);
    BuildReport(crash, true);
    if (gApp) {
        gReport.Add("\r\n");
        gReport.Add(gApp->GetCrashDetails().c_str());
        gReport.Add("\r\n");
        const std::string extra = gApp->GetExtraCrashInfo();
        if (!extra.empty()) {
            gReport.Add(extra.c_str());
            gReport.Add("\r\n");
        }
    }
    gReport.Add("\n");
    if (saved) WriteCrashFile(gReportPath, gPartialPath, gReport.Text(), gReport.Size());
    if (gApp) gApp->HideApp();
    // Where a terminal or log sees it, and in a window where someone can.
    CrashSay(gReport.Text(), gReport.Size());
    if (QuitRequestedDuringCrash() || !CrashWindowCanBeSeen()) return;
    // Someone is reading: no time limit, but a quit signal still ends the wait.
    LimitCrashWork(0);
    RunCrashWindowProcess(gReport.Text(), gReport.Size(), gSavedLine, !playingDemo);
}

// A report that cannot go on leaves no partial file behind.
void OnAbandon() {
    unlink(gPartialPath);
    Say("Fatal error: the crash report could not be completed\n");
}

} // namespace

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

void InstallCrashReporter() {
    InstallCrashSignals(OnCrash, OnAbandon);
    SetCrashReportFolder("");
}

void KeepCrashReportsOffDisk() {
    gReportToFile = false;
}

void SetCrashReportFolder(const std::string& folder) {
    std::string path = folder;
    if (path.empty() || path[0] != '/') {
        // Not on the stack: this runs first thing, when the stack may be very small.
        static char working[kPathBytes];
        if (getcwd(working, sizeof working)) path = std::string(working) + "/" + path;
    }
    if (!path.empty() && path.back() != '/') path += '/';
    path += "crash.txt";
    if (path.size() >= kPathBytes) return;
    std::memcpy(gReportPath, path.c_str(), path.size() + 1);
    std::memcpy(gPartialPath, path.c_str(), path.size());
    std::memcpy(gPartialPath + path.size(), ".partial", sizeof ".partial");
}

void CrashOnPurpose() {
    raise(SIGTRAP);
    std::abort();
}

} // namespace Quilo
