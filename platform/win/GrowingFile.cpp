#include "platform/GrowingFile.h"

#include "platform/win/WideText_internal.h"

#include <windows.h>

namespace Quilo {
namespace {

const char* const kNotRegular = "it is not a regular file";

// Kernel handles fit in 32 bits (HandleToLong/LongToHandle are the documented way to keep
// them in an int), so the header's descriptor holds the file's handle on Windows.
HANDLE AsHandle(int fd) {
    return LongToHandle(fd);
}

// The system's words for the last error.
std::string LastErrorText() {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text ? text : L"unknown error", text ? length : 13);
    LocalFree(text);
    while (!message.empty() &&
           (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.pop_back();
    return detail::Narrow(message);
}

// Whether `path` may be written over: it does not exist or is a regular file (a reparse
// point, such as a link, is not followed). "" or why not.
std::string WritableTarget(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(detail::WidePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ""
                                                                              : LastErrorText();
    }
    return attributes &
                   (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)
               ? kNotRegular
               : "";
}

bool WriteAll(HANDLE file, const uint8_t* data, size_t size, uint64_t offset) {
    while (size > 0) {
        OVERLAPPED at{};
        at.Offset = DWORD(offset);
        at.OffsetHigh = DWORD(offset >> 32);
        DWORD written = 0;
        const DWORD chunk = DWORD(size < (1u << 30) ? size : (1u << 30));
        if (!WriteFile(file, data, chunk, &written, &at) || written == 0) return false;
        data += written;
        size -= written;
        offset += written;
    }
    return true;
}

bool Truncate(HANDLE file) {
    LARGE_INTEGER start{};
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

} // namespace

GrowingFile::~GrowingFile() {
    if (fd_ >= 0) CloseHandle(AsHandle(fd_));
}

bool GrowingFile::Fail(const std::string& why) {
    error_ = why;
    return false;
}

bool GrowingFile::Open(const std::string& workingPath, const std::string& targetPath) {
    if (fd_ >= 0) CloseHandle(AsHandle(fd_));
    fd_ = -1;
    size_ = 0;
    workingPath_ = workingPath;
    targetPath_ = targetPath;
    if (const std::string why = WritableTarget(targetPath); !why.empty()) return Fail(why);
    // The working name is opened as itself, never through a reparse point, and emptied
    // only once known to be a regular file on a disk.
    HANDLE file = CreateFileW(detail::WidePath(workingPath).c_str(), GENERIC_WRITE | DELETE,
                              FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Fail(LastErrorText());
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        CloseHandle(file);
        return Fail(kNotRegular);
    }
    if (!Truncate(file)) {
        const std::string why = LastErrorText();
        CloseHandle(file);
        return Fail(why);
    }
    fd_ = HandleToLong(file);
    return true;
}

bool GrowingFile::Append(std::span<const uint8_t> bytes) {
    if (fd_ < 0) return Fail("the file is not open");
    if (!WriteAll(AsHandle(fd_), bytes.data(), bytes.size(), size_)) return Fail(LastErrorText());
    size_ += bytes.size();
    return true;
}

bool GrowingFile::WriteAt(uint64_t offset, std::span<const uint8_t> bytes) {
    if (fd_ < 0) return Fail("the file is not open");
    if (offset + bytes.size() > size_) return Fail("writing past the end");
    if (!WriteAll(AsHandle(fd_), bytes.data(), bytes.size(), offset)) return Fail(LastErrorText());
    return true;
}

bool GrowingFile::Rewind() {
    if (fd_ < 0) return Fail("the file is not open");
    if (!Truncate(AsHandle(fd_))) return Fail(LastErrorText());
    size_ = 0;
    return true;
}

void GrowingFile::Discard() {
    if (fd_ < 0) return;
    // Deleted through the handle: exactly the file written, whatever its name leads to now.
    HANDLE file = AsHandle(fd_);
    fd_ = -1;
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    CloseHandle(file);
}

bool GrowingFile::Finish() {
    if (fd_ < 0) return Fail("the file is not open");
    HANDLE file = AsHandle(fd_);
    fd_ = -1;
    const bool flushed = FlushFileBuffers(file);
    const std::string flushError = flushed ? "" : LastErrorText();
    CloseHandle(file);
    if (!flushed) return Fail(flushError);
    // Looked at again: the target may have been replaced while the file grew.
    if (const std::string why = WritableTarget(targetPath_); !why.empty()) return Fail(why);
    if (!MoveFileExW(detail::WidePath(workingPath_).c_str(), detail::WidePath(targetPath_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Fail(LastErrorText());
    return true;
}

} // namespace Quilo
