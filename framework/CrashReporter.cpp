/*
 * Turns a fatal signal into a crash report in two passes over file-scope buffers shared by all the
 * helpers. OnCrash reads /proc/self/maps into gMaps, gathers system facts and captures the stack
 * into gFrames, all of which must happen before any report is built, because FindModule and both
 * stack writers read them. The first report uses only fixed buffers and hand-written number
 * formatting and is written atomically to crash.txt. The second pass symbolises the stack through
 * libdwfl, appends the application's details and replaces the file. The report then goes to
 * standard error and, when possible, to a separate window process. NameCrash maps the signal and
 * its code to the Windows-style names and codes used on the first line.
 */
#include "framework/CrashReporter.h"

#include "framework/CrashWindow.h"
#include "framework/ZurerEzaBase.h"
#include "platform/CrashSignals.h"

#include <elfutils/libdwfl.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <string>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace Quilo {
namespace {

// Caps both the backtrace request and gFrames, so deeper stacks are cut to their innermost 64
// frames.
constexpr int kMaxFrames = 64;
// Text past this size is silently dropped, and the buffer always keeps room for its terminating
// NUL.
constexpr size_t kReportBytes = 64 * 1024;
// Mappings that lie beyond this much of /proc/self/maps are not searched, so their addresses print
// with an empty module name.
constexpr size_t kMapsBytes = 256 * 1024;
const char* const kReportFile = "crash.txt";

// Text built without allocating: fixed buffers, own number formatting.
class ReportText {
  public:
    // Stops one byte short of the end so that the terminator always fits. A null or empty text
    // adds nothing.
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
    // Collects digits from the lowest nibble up, pads with zeros to minDigits (at most 16), then
    // emits them in reverse. For example, 0xAB with minDigits 4 collects "BA00" and emits "00AB".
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
    // Twenty digits hold the largest uint64_t, so the 21-byte array never overflows.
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
    // Lives inside the global gReport, so building a report needs no heap.
    char text_[kReportBytes] = {};
    size_t used_ = 0;
};

// These file-scope buffers carry the state between OnCrash's steps and both report passes.
ReportText gReport;
char gMaps[kMapsBytes];
void* gFrames[kMaxFrames];
int gFrameCount = 0;
SystemFacts gFacts;

// The loaded object holding `address`: its file name and the 1-based number and start of
// its mapping that holds it (the Linux form of a section and offset).
struct ModuleSpot {
    // Points into gMaps and is not NUL-terminated, which is why nameLength travels with it. The
    // empty default prints nothing when no mapping holds the address.
    const char* name = "";
    size_t nameLength = 0;
    // Counts consecutive maps lines with the same path starting from 1, so the third mapping of a
    // library in a row is section 3.
    int section = 0;
    uintptr_t offset = 0;
};

// Uses open and read rather than streams, so nothing is allocated. On failure gMaps stays empty
// and FindModule finds nothing.
void ReadMaps() {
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

// Reads only lowercase hex digits, as /proc/self/maps prints them, and leaves `at` on the first
// other character.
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

// Walks the "start-stop ... path" lines. The ++at skips the '-' between the two addresses. A
// mapping without a '/' in its line resets the section count to 1 and never matches. For example,
// an address 0x1A20 past the start of the third consecutive libfoo.so line gives section 3 and
// offset 0x1A20.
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
        // A last line without a newline leaves `line` on the terminator, which ends the loop.
        line = *end ? end + 1 : end;
    }
    return spot;
}

// Prints as "0003:00001A20 libfoo.so".
void AddModuleLine(uintptr_t address, const ModuleSpot& spot) {
    gReport.Hex(spot.section, 4);
    gReport.Add(":");
    gReport.Hex(spot.offset, 8);
    gReport.Add(" ");
    gReport.Add(spot.name, spot.nameLength);
    (void)address;
}

// Produces for example "Exception: Access Violation (code 0xC0000005) at address ... in thread
// ...", with the thread id from gettid in hex, followed by the module and logical address of the
// faulting instruction.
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
    gReport.Hex(crash.instruction, 8);
    gReport.Add(" in thread ");
    gReport.Hex(uint64_t(syscall(SYS_gettid)), 1);
    gReport.Add("\r\n");
    const ModuleSpot spot = FindModule(crash.instruction);
    gReport.Add("Module: ");
    gReport.Add(spot.name, spot.nameLength);
    gReport.Add("\r\nLogical Address: ");
    gReport.Hex(spot.section, 4);
    gReport.Add(":");
    gReport.Hex(spot.offset, 8);
    gReport.Add("\r\n\r\n");
}

// When no captured frame equals the faulting instruction, first stays 0. In that case the
// instruction is put in front and the whole captured stack follows, handler frames included.
void CaptureStack(const CrashContext& crash) {
    void* raw[kMaxFrames];
    const int count = backtrace(raw, kMaxFrames);
    // The handler's own frames come first; the stack starts at the faulting instruction.
    int first = 0;
    for (int i = 0; i < count; ++i) {
        if (reinterpret_cast<uintptr_t>(raw[i]) == crash.instruction) {
            first = i;
            break;
        }
    }
    gFrameCount = 0;
    if (first == 0 && crash.instruction != 0)
        gFrames[gFrameCount++] = reinterpret_cast<void*>(crash.instruction);
    for (int i = first; i < count && gFrameCount < kMaxFrames; ++i)
        gFrames[gFrameCount++] = raw[i];
}

// One line per frame: the address padded to 16 digits, then its module, section and offset.
void AddRawStack() {
    for (int i = 0; i < gFrameCount; ++i) {
        const auto address = reinterpret_cast<uintptr_t>(gFrames[i]);
        gReport.Hex(address, 16);
        gReport.Add("  ");
        AddModuleLine(address, FindModule(address));
        gReport.Add("\r\n");
    }
    gReport.Add("\r\n");
}

void AddRegisters(const CrashContext& crash) {
#if defined(__x86_64__)
    // Without a saved machine context no register block is written.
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

// Null driver names print as "none".
void AddSystem() {
    gReport.Add("Kernel: ");
    gReport.Add(gFacts.kernel);
    gReport.Add("\r\nDistribution: ");
    gReport.Add(gFacts.distribution);
    gReport.Add("\r\nSDL Ver: ");
    gReport.Add(gFacts.sdlVersion);
    gReport.Add("\r\nVideo Driver: ");
    gReport.Add(gFacts.videoDriver ? gFacts.videoDriver : "none");
    gReport.Add("\r\nAudio Driver: ");
    gReport.Add(gFacts.audioDriver ? gFacts.audioDriver : "none");
    gReport.Add("\r\n");
}

// crash.txt replaced in one step: a half-written report never stands in for a whole one.
void WriteReportFile() {
    // The temporary name sits beside crash.txt in the same folder, and O_NOFOLLOW refuses to write
    // through a symbolic link at that name.
    const char* const temporary = "crash.txt.partial";
    const int file = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file < 0) return;
    bool ok = true;
    const char* at = gReport.Text();
    size_t left = gReport.Size();
    // Loops over short writes. A zero or failed write stops the loop and marks the file as bad.
    while (left > 0 && ok) {
        const ssize_t wrote = write(file, at, left);
        ok = wrote > 0;
        if (ok) at += wrote, left -= size_t(wrote);
    }
    // The newline and fsync come before the rename, so crash.txt only ever becomes a complete,
    // flushed report.
    ok = ok && write(file, "\n", 1) == 1 && fsync(file) == 0;
    close(file);
    // On any failure the temporary file is removed and any earlier crash.txt stays as it was.
    if (!ok || rename(temporary, kReportFile) != 0) unlink(temporary);
}

// Function names and source lines, once the plain report is safe on disk.
void AddSymbolisedStack() {
    // Finds this process's ELF files through /proc and their debug information along libdw's
    // standard search paths.
    static const Dwfl_Callbacks callbacks = {dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo,
                                             nullptr, nullptr};
    Dwfl* dwfl = dwfl_begin(&callbacks);
    // If libdw cannot start, the raw stack is written instead, so frames are never left out.
    if (!dwfl) return AddRawStack();
    dwfl_report_begin(dwfl);
    dwfl_linux_proc_report(dwfl, getpid());
    dwfl_report_end(dwfl, nullptr, nullptr);
    for (int i = 0; i < gFrameCount; ++i) {
        const auto address = reinterpret_cast<uintptr_t>(gFrames[i]);
        // A return address points after its call: look up the call itself.
        const Dwarf_Addr lookup = i == 0 ? address : address - 1;
        Dwfl_Module* module = dwfl_addrmodule(dwfl, lookup);
        const char* symbol = module ? dwfl_module_addrname(module, lookup) : nullptr;
        gReport.Hex(address, 16);
        gReport.Add(" ");
        if (symbol) {
            int status = -1;
            char* demangled = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
            gReport.Add(status == 0 && demangled ? demangled : symbol);
            std::free(demangled);
            GElf_Sym sym;
            GElf_Off offset = 0;
            // Prints the offset from the symbol's start to the real address. With a symbol at
            // 0x1000 and a return address of 0x1035, the lookup is 0x1034, its offset is 0x34 and
            // "+35" is printed.
            if (dwfl_module_addrinfo(module, lookup, &offset, &sym, nullptr, nullptr, nullptr)) {
                gReport.Add("+");
                gReport.Hex(address - (lookup - offset), 1);
            }
        } else {
            AddModuleLine(address, FindModule(address));
        }
        gReport.Add("\r\n");
        // A frame with no module or no line information gets no source line.
        if (Dwfl_Line* line = module ? dwfl_module_getsrc(module, lookup) : nullptr) {
            int lineNumber = 0;
            if (const char* source =
                    dwfl_lineinfo(line, nullptr, &lineNumber, nullptr, nullptr, nullptr)) {
                gReport.Add("    ");
                gReport.Add(source);
                gReport.Add(" line ");
                gReport.Decimal(uint64_t(lineNumber));
                gReport.Add("\r\n");
            }
        }
    }
    gReport.Add("\r\n");
    dwfl_end(dwfl);
}

// Clears first, so the second pass replaces the first report rather than appending to it.
void BuildReport(const CrashContext& crash, bool symbols) {
    gReport.Clear();
    AddHeader(crash);
    if (symbols) {
        AddSymbolisedStack();
    } else {
        AddRawStack();
    }
    AddRegisters(crash);
    AddSystem();
}

// Everything before the first WriteReportFile avoids allocation, so a report reaches the disk even
// when the heap is damaged.
void OnCrash(const CrashContext& crash) {
    ReadMaps();
    ReadSystemFacts(gFacts);
    CaptureStack(crash);
    BuildReport(crash, false);
    WriteReportFile();

    // The plain report is on disk; what follows may allocate.
    BuildReport(crash, true);
    // The application's details are added only in the second pass, since producing them may
    // allocate.
    if (gApp) {
        gApp->HideApp();
        gReport.Add("\r\n");
        gReport.Add(gApp->GetCrashDetails().c_str());
        gReport.Add("\r\n");
    }
    WriteReportFile();
    // The report of a crash in a playback is not the player's to paste anywhere.
    const bool playingDemo = gApp && gApp->playingDemo;
    // The demo is saved before the window, because RunCrashWindowProcess waits until the window is
    // closed.
    if (gApp) gApp->SaveDemoAfterCrash();
    // Where a terminal or log sees it, and in a window where someone can.
    write(STDERR_FILENO, gReport.Text(), gReport.Size());
    write(STDERR_FILENO, "\n", 1);
    // During playback the report is not put on the clipboard.
    if (CrashWindowCanBeSeen()) RunCrashWindowProcess(gReport.Text(), gReport.Size(), !playingDemo);
}

} // namespace

// Chooses by signal and, where relevant, its code. A terminate report takes precedence over any
// signal.
CrashName NameCrash(const CrashContext& crash) {
    if (crash.terminate) return {nullptr, 0xE06D7363}; // an escaped C++ exception
    switch (crash.signal) {
    case SIGSEGV: {
        // A fault just below the stack pointer is the stack running out.
        const uintptr_t sp = crash.stackPointer;
        // Treats a fault within 64 KiB either side of the stack pointer as stack exhaustion. For
        // example, sp 0x7FFD0000 with a fault at 0x7FFCFFF8 is reported as Stack Overflow.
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

// Hands OnCrash to the signal layer, which calls it for each fatal signal it catches.
void InstallCrashReporter() {
    InstallCrashSignals(OnCrash);
}

void CrashOnPurpose() {
    // SIGTRAP takes the reporter's normal path as "Breakpoint". abort follows only if raise
    // returns, which keeps the noreturn promise.
    raise(SIGTRAP);
    std::abort();
}

} // namespace Quilo
