// PosixEnvironment: setenv and unsetenv for the tests on Windows, whose C library has
// _putenv_s instead (which also sets the process's environment that SDL and the system
// read). The tests set their environment the POSIX way; the Windows build includes this in
// every test (cmake/ZubbosTargets.cmake). An empty value removes the variable there.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && std::getenv(name)) return 0;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

// A path's own text (std::filesystem::path::c_str() is UTF-16 on Windows), unconverted.
inline int setenv(const char* name, const wchar_t* value, int overwrite) {
    if (!overwrite && std::getenv(name)) return 0;
    const std::wstring wideName(name, name + std::strlen(name));
    return _wputenv_s(wideName.c_str(), value) == 0 ? 0 : -1;
}

inline int unsetenv(const char* name) {
    return _putenv_s(name, "") == 0 ? 0 : -1;
}
