/*
 * Turns code addresses in this process into function names, offsets and source lines with libdwfl.
 * The constructor builds one session that reports every module mapped into the running process and
 * searches for debug files on a path that includes a debug folder beside the installed program.
 * Describe then looks up each address in that session. If dwfl_begin fails, every lookup returns
 * an empty Place.
 */
#include "platform/CrashSymbols.h"

#include "platform/ProgramFolder.h"

#include <elfutils/libdwfl.h>

#include <cstdlib>
#include <cxxabi.h>
#include <unistd.h>

namespace Quilo {

struct CrashSymbols::Session {
    // The system's default search path, then where an install beside the program keeps
    // its separate debug file (PREFIX/lib/debug/.build-id/...).
    std::string searchPath;
    char* searchPathPointer = nullptr;
    Dwfl_Callbacks callbacks{};
    Dwfl* dwfl = nullptr;
};

CrashSymbols::CrashSymbols() : session_(std::make_unique<Session>()) {
    Session& s = *session_;
    s.searchPath = "-:.debug:/usr/lib/debug";
    const std::string program = ProgramFolder();
    if (!program.empty()) s.searchPath += ":" + program + "/../lib/debug";
    // The callbacks keep a pointer to this pointer, so searchPath must not change afterwards. The
    // Session is on the heap and does not move.
    s.searchPathPointer = s.searchPath.data();
    s.callbacks.find_elf = dwfl_linux_proc_find_elf;
    s.callbacks.find_debuginfo = dwfl_standard_find_debuginfo;
    s.callbacks.debuginfo_path = &s.searchPathPointer;
    s.dwfl = dwfl_begin(&s.callbacks);
    if (!s.dwfl) return;
    dwfl_report_begin(s.dwfl);
    dwfl_linux_proc_report(s.dwfl, getpid());
    dwfl_report_end(s.dwfl, nullptr, nullptr);
}

CrashSymbols::~CrashSymbols() {
    if (session_->dwfl) dwfl_end(session_->dwfl);
}

CrashSymbols::Place CrashSymbols::Describe(uintptr_t address, bool isReturnAddress) const {
    Place place;
    Dwfl* dwfl = session_->dwfl;
    if (!dwfl) return place;
    // A return address points after its call: look up the call itself.
    const Dwarf_Addr lookup = isReturnAddress ? address - 1 : address;
    Dwfl_Module* module = dwfl_addrmodule(dwfl, lookup);
    if (!module) return place;
    GElf_Sym symbol;
    GElf_Off offset = 0;
    if (const char* name =
            dwfl_module_addrinfo(module, lookup, &offset, &symbol, nullptr, nullptr, nullptr)) {
        int status = -1;
        char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
        place.function = status == 0 && demangled ? demangled : name;
        std::free(demangled);
        // The offset is measured from the symbol's start to the address given, not to the one
        // looked up. For a return address 0x1010 in a symbol at 0x1000, lookup is 0x100f, offset
        // is 0xf, and the result is 0x10.
        place.offset = address - (lookup - offset);
    }
    if (Dwfl_Line* line = dwfl_module_getsrc(module, lookup)) {
        int lineNumber = 0;
        if (const char* source =
                dwfl_lineinfo(line, nullptr, &lineNumber, nullptr, nullptr, nullptr)) {
            place.source = source;
            place.line = lineNumber;
        }
    }
    return place;
}

} // namespace Quilo
