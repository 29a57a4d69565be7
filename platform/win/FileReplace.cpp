// rand_s, the system's own random numbers, is declared only when asked for.
#define _CRT_RAND_S
#include "platform/FileReplace.h"
#include "platform/FileReplace_internal.h"

#include "platform/win/WideText_internal.h"

#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace Quilo {

// Creates a uniquely named file in binary write mode beside target and returns its stream, setting
// temporaryPath only on success; nullptr when the system generator fails, when creation fails for
// a reason other than a taken name, or after 100 taken names.
std::FILE* CreateTemporaryBeside(const std::string& target, std::string& temporaryPath) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Random names from the system's generator until one is free; CREATE_NEW never opens
    // what already stands there, a link included.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Each value picks one of the 62 letters by its remainder, e.g. 125 % 62 = 1 gives 'b'.
        unsigned int random[6];
        for (unsigned int& value : random)
            if (rand_s(&value) != 0) return nullptr;
        std::string name = detail::TemporaryNamePrefix(target);
        for (const unsigned int value : random)
            name += kLetters[value % (sizeof kLetters - 1)];
        HANDLE file = CreateFileW(detail::WidePath(name).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            // Only a name clash retries; any other error ends the search.
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            return nullptr;
        }
        // The descriptor now owns the handle, and then the stream owns the descriptor, so each
        // failure closes only the newest owner before the half-made file is deleted.
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
        if (fd < 0) {
            CloseHandle(file);
            DeleteFileW(detail::WidePath(name).c_str());
            return nullptr;
        }
        std::FILE* stream = _fdopen(fd, "wb");
        if (!stream) {
            _close(fd);
            DeleteFileW(detail::WidePath(name).c_str());
            return nullptr;
        }
        temporaryPath = name;
        return stream;
    }
    return nullptr;
}

// The C buffer and then the system's buffers are flushed before fclose and the rename, so the
// target is replaced only by complete contents; the stream is closed in every case, and on false
// the temporary file remains for RemoveTemporary.
bool CommitTemporary(std::FILE* stream, const std::string& temporaryPath,
                     const std::string& target) {
    const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    const bool written = std::fflush(stream) == 0 && !std::ferror(stream) && FlushFileBuffers(file);
    const bool closed = std::fclose(stream) == 0;
    return written && closed &&
           MoveFileExW(detail::WidePath(temporaryPath).c_str(), detail::WidePath(target).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

void RemoveTemporary(const std::string& temporaryPath) {
    DeleteFileW(detail::WidePath(temporaryPath).c_str());
}

} // namespace Quilo
