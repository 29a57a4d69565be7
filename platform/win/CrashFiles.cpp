// The crash report's files and messages (platform/CrashSignals.h), with the system's calls
// that need no allocation.
#include "platform/CrashSignals.h"
#include "platform/KeptFiles.h"

#include <algorithm>
#include <windows.h>

namespace Quilo {

// Writes under the partial name and renames onto the target only after every byte is written and
// flushed, so the target holds either its old content or the whole new text. Answers 0 or a
// Windows error code, which CrashErrorText turns into words.
int WriteCrashFile(const char* path, const char* partialPath, const char* text, size_t length) {
    wchar_t target[MAX_PATH * 2];
    wchar_t partial[MAX_PATH * 2];
    // A path that does not fit MAX_PATH * 2 wide characters, terminator included, fails as too
    // long before anything on disk is touched.
    if (MultiByteToWideChar(CP_UTF8, 0, path, -1, target, MAX_PATH * 2) <= 0 ||
        MultiByteToWideChar(CP_UTF8, 0, partialPath, -1, partial, MAX_PATH * 2) <= 0)
        return ERROR_FILENAME_EXCED_RANGE;
    // A new file only: whatever stands at the partial name (a link among others) is removed,
    // never written through.
    DeleteFileW(partial);
    const HANDLE file =
        CreateFileW(partial, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return int(GetLastError());
    int error = 0;
    while (length > 0 && error == 0) {
        DWORD wrote = 0;
        // Each write is at most 1 GiB so its length fits a DWORD; a write of zero bytes counts as
        // a fault so the loop cannot spin.
        if (!WriteFile(file, text, DWORD(std::min<size_t>(length, 1 << 30)), &wrote, nullptr)) {
            error = int(GetLastError());
        } else if (wrote == 0) {
            error = ERROR_WRITE_FAULT;
        } else {
            text += wrote, length -= wrote;
        }
    }
    if (error == 0 && !FlushFileBuffers(file)) error = int(GetLastError());
    CloseHandle(file);
    if (error == 0 &&
        !MoveFileExW(partial, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = int(GetLastError());
    // On any failure the partial file is removed and the target is left as it was.
    if (error != 0) DeleteFileW(partial);
    if (error == 0) KeepSavedFiles();
    return error;
}

int RemoveCrashFile(const char* path) {
    wchar_t wide[MAX_PATH * 2];
    if (MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, MAX_PATH * 2) <= 0)
        return ERROR_FILENAME_EXCED_RANGE;
    // A file or folder that is already gone counts as removed.
    if (DeleteFileW(wide)) return 0;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0 : int(error);
}

// Any code not listed here falls to the generic text.
const char* CrashErrorText(int error) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "no space left on the device";
    case ERROR_WRITE_PROTECT:
        return "read-only file system";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return "permission denied";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
        return "no such folder";
    case ERROR_DIRECTORY:
        return "not a folder";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "something else stands in the way";
    case ERROR_WRITE_FAULT:
        return "input/output error";
    case ERROR_FILENAME_EXCED_RANGE:
        return "name too long";
    default:
        return "the system refused it";
    }
}

// Writes straight to the standard error handle and stops quietly at the first failed or empty
// write; with no such handle nothing is said.
void CrashSay(const char* text, size_t length) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
    DWORD wrote = 0;
    while (length > 0 &&
           WriteFile(error, text, DWORD(std::min<size_t>(length, 1 << 30)), &wrote, nullptr) &&
           wrote > 0)
        text += wrote, length -= wrote;
}

} // namespace Quilo
