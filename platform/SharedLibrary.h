// SharedLibrary: a library loaded at run time (for optional codecs), through SDL's object
// loader, so one call works with .so files and DLLs. The object owns the loaded library;
// a library released while something still points into it is the caller's fault.
//
// Failure: Open returns null when the library is missing or cannot be loaded; Symbol
// returns null for a name the library does not export.
#pragma once

#include <memory>
#include <string>

namespace Quilo {

class SharedLibrary {
  public:
    static std::unique_ptr<SharedLibrary> Open(const std::string& fileName);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    void* Symbol(const char* name) const;

  private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

// The file a library "lib<base>" of interface version `abiVersion` has on this system:
// "lib<base>.so.<abiVersion>" on Linux, "lib<base>.dll" on Windows (how mingw-w64 builds
// name their DLLs).
std::string SharedLibraryFileName(const std::string& base, int abiVersion);

} // namespace Quilo
