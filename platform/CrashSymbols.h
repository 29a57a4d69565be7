// CrashSymbols: names the functions and source lines behind the code addresses of a crash
// report's stack, from the program's symbol table and debugging information (libdw), or
// from a separate debug file found by the program's build id: in the system's debug
// folder or in lib/debug beside the installed program. It allocates, so it is used only
// once the plain report is safe on disk. Without a symbol source, addresses stay unnamed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Quilo {

class CrashSymbols {
  public:
    CrashSymbols();
    ~CrashSymbols();
    CrashSymbols(const CrashSymbols&) = delete;
    CrashSymbols& operator=(const CrashSymbols&) = delete;

    struct Place {
        std::string function; // demangled; empty when unknown
        uintptr_t offset = 0; // from the function's start
        std::string source;   // empty when there is no line information
        int line = 0;
    };
    // `address` is a return address (looked up as the call before it) unless it is the
    // faulting instruction itself.
    Place Describe(uintptr_t address, bool isReturnAddress) const;

  private:
    struct Session;
    std::unique_ptr<Session> session_;
};

} // namespace Quilo
