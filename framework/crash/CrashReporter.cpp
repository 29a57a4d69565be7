#include "framework/crash/CrashReporter.h"

#include "framework/app/ZurerEzaBase.h"
#include "framework/crash/CrashWindow.h"
#include "platform/CrashSignals.h"
#include "platform/CrashSymbols.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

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
CrashRegisters gRegisters;
MediaFacts gMedia;
bool gInstalled = false;
// Filled before any crash, so that the handler only reads them; "" while no per-user folder
// is known.
char gReportPath[kPathBytes] = "";
char gPartialPath[kPathBytes + 16] = "";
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

// The stack starts at the faulting instruction (or, when that held no code, at its caller),
// or for an escaped exception past the handler's and the language run-time's frames
// (terminate, the throw, the allocator) at the frame that threw.
void CaptureStack(const CrashContext& crash) {
    void* raw[kMaxFrames];
    const int count = CrashBacktrace(crash, raw, kMaxFrames);
    int first = -1;
    if (!crash.terminate) {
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
        if (!crash.terminate && FindModule(crash.instruction).nameLength > 0)
            gFrames[gFrameCount++] = reinterpret_cast<void*>(crash.instruction);
    }
    for (int i = first; i < count && gFrameCount < kMaxFrames; ++i)
        gFrames[gFrameCount++] = raw[i];
    if (crash.terminate && gFrameCount > 0) gFaultAt = reinterpret_cast<uintptr_t>(gFrames[0]);
}

void AddRawStack() {
    if (gFrameCount == 0) gReport.Add("Stack: not known\r\n");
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
    ReadCrashRegisters(crash, gRegisters);
    for (int i = 0; i < gRegisters.count; ++i) {
        gReport.Add(gRegisters.items[i].label);
        gReport.Hex(gRegisters.items[i].value, gRegisters.items[i].digits);
    }
    gReport.Add(gRegisters.closing);
}

void AddSystem(bool withMedia) {
    for (int i = 0; i < gFacts.count; ++i) {
        gReport.Add(gFacts.facts[i].label);
        gReport.Add(": ");
        gReport.Add(gFacts.facts[i].value);
        gReport.Add("\r\n");
    }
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
    if (gFrameCount == 0) gReport.Add("Stack: not known\r\n");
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
    gSavedLine[0] = 0;
    if (gReportPath[0] == 0) {
        AppendTo(gSavedLine, sizeof gSavedLine,
                 "This report could not be saved: there is no folder for per-user files");
        Say("Fatal error: ");
        Say(gSavedLine);
        Say("\n");
        return false;
    }
    const int error = WriteCrashFile(gReportPath, gPartialPath, gReport.Text(), gReport.Size());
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
    // Async-signal-safe until the plain report is on disk. The stack is walked last: a
    // crash's broken stack can make the walk fault or hang, which then costs the stack
    // only.
    ReadLoadedModules();
    ReadSystemFacts(gFacts);
    gFrameCount = 0;
    gFaultAt = crash.instruction;
    BuildReport(crash, false);
    const bool saved = SaveFirstReport();

    // What follows may allocate or take locks: it has a time limit.
    LimitCrashWork(kFullReportSeconds);
    // The report of a crash in a playback is not the player's to paste anywhere.
    const bool playingDemo = gApp && gApp->playingDemo;
    // First: a recording is what a crash loses for good.
    if (gApp) gApp->SaveDemoAfterCrash();
    CaptureStack(crash);
    BuildReport(crash, false);
    gReport.Add("\n");
    if (saved) WriteCrashFile(gReportPath, gPartialPath, gReport.Text(), gReport.Size());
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
    RemoveCrashFile(gPartialPath);
    Say("Fatal error: the crash report could not be completed\n");
}

} // namespace

void InstallCrashReporter() {
    InstallCrashSignals(OnCrash, OnAbandon);
    SetCrashReportFolder("");
    gInstalled = true;
}

void RemoveCrashReporter() {
    if (!gInstalled) return;
    RemoveCrashSignals();
    gInstalled = false;
}

bool CrashReporterInstalled() {
    return gInstalled;
}

void KeepCrashReportsOffDisk() {
    gReportToFile = false;
}

void SetCrashReportFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    // Until a folder is known, nowhere: the working folder may be the game's data folder
    // or wherever the player started it from, and a crash.txt there is not ours to replace.
    gReportPath[0] = 0;
    gPartialPath[0] = 0;
    if (folder.empty()) return;
    // Where a relative folder is now, not wherever the working folder is at the crash.
    std::error_code error;
    const fs::path absolute = fs::absolute(std::u8string(folder.begin(), folder.end()), error);
    if (error) return;
    const std::u8string report = (absolute / "crash.txt").u8string();
    const std::string path(report.begin(), report.end());
    if (path.size() >= kPathBytes) return;
    std::memcpy(gReportPath, path.c_str(), path.size() + 1);
    std::memcpy(gPartialPath, path.c_str(), path.size());
    std::memcpy(gPartialPath + path.size(), ".partial", sizeof ".partial");
}

void CrashOnPurpose() {
    RaiseCrashOnPurpose();
}

} // namespace Quilo
