#include "platform/SingleInstance.h"

#include "platform/win/WideText_internal.h"

#include <windows.h>

namespace Quilo {
namespace {

// Kernel handles fit in 32 bits (HandleToLong/LongToHandle are the documented way to
// keep them in an int), so the header's descriptor fields hold them on Windows too.
HANDLE AsHandle(int value) {
    return LongToHandle(value);
}

// Names in the session's own namespace: another user's copy is another instance.
std::wstring KernelName(const std::string& name, const char* suffix) {
    std::wstring kernel = L"Local\\";
    for (const wchar_t c : detail::Widen(name + suffix))
        kernel += c == L'\\' ? L'_' : c;
    return kernel;
}

} // namespace

// The first copy owns the named mutex "Local\<name>" for as long as the object lives, and
// an auto-reset event "Local\<name>.notify" that a later copy sets to ask it to come
// forward. When the mutex cannot be made every copy counts as the first.
SingleInstance::SingleInstance(const std::string& name) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, KernelName(name, "").c_str());
    if (mutex == nullptr) return;
    first_ = GetLastError() != ERROR_ALREADY_EXISTS;
    lockFd_ = HandleToLong(mutex);
    HANDLE notify = CreateEventW(nullptr, FALSE, FALSE, KernelName(name, ".notify").c_str());
    if (notify != nullptr) socketFd_ = HandleToLong(notify);
}

SingleInstance::~SingleInstance() {
    if (socketFd_ != -1) CloseHandle(AsHandle(socketFd_));
    // The mutex disappears with its last handle, so the next run is the first again.
    if (lockFd_ != -1) CloseHandle(AsHandle(lockFd_));
}

bool SingleInstance::NotifyFirst() const {
    if (first_ || socketFd_ == -1) return false;
    // We are the program the user just started, so the system lets us hand the foreground
    // to the copy that comes forward.
    AllowSetForegroundWindow(ASFW_ANY);
    return SetEvent(AsHandle(socketFd_));
}

bool SingleInstance::TakeNotify() {
    if (!first_ || socketFd_ == -1) return false;
    return WaitForSingleObject(AsHandle(socketFd_), 0) == WAIT_OBJECT_0;
}

} // namespace Quilo
