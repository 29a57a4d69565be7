/*
 * Starts a second copy of the running program with the given arguments, feeds it bytes on its
 * standard input and waits for it; ReadStandardInput is the reading side. RunSelfWithInput builds
 * a command line that splits back into the same arguments, gives the child the read end of a pipe,
 * writes the input, closes the pipe so the child sees the end of input, and then polls.
 * StarterStillRuns tells whether the process that started this one is alive.
 */
#include "platform/SelfProcess.h"

#include "platform/win/WideText_internal.h"

#include <algorithm>
#include <windows.h>

#include <winternl.h>

namespace Quilo {
namespace {

// One argument as the C run-time's command-line parser reads it back: quoted, with the
// backslashes before a quote (and before the closing quote) doubled.
void AppendQuoted(std::wstring& commandLine, const std::wstring& argument) {
    commandLine += L" \"";
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a quote: one backslash then a quote becomes three
        // backslashes and the quote, while before any other character they are kept as they are.
        commandLine.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        commandLine += c;
    }
    // Trailing backslashes are doubled so the closing quote is not read as escaped, e.g. a path
    // ending in one backslash gets two.
    commandLine.append(backslashes * 2, L'\\');
    commandLine += L'"';
}

} // namespace

bool RunSelfWithInput(const char* const* arguments, int count, const char* input, size_t length,
                      bool (*stopWaiting)(), int graceMs) {
    wchar_t program[MAX_PATH];
    const DWORD programLength = GetModuleFileNameW(nullptr, program, MAX_PATH);
    if (programLength == 0 || programLength >= MAX_PATH) return false;
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
    for (int i = 0; i < count; ++i)
        AppendQuoted(commandLine, detail::Widen(arguments[i]));
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
    // Only the helper's end is inherited.
    SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = readEnd;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION helper{};
    const bool started = CreateProcessW(program, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &helper);
    // With the parent's read end closed, writes fail instead of blocking on a full pipe if the
    // child exits early.
    CloseHandle(readEnd);
    if (!started) {
        CloseHandle(writeEnd);
        return false;
    }
    // Input goes in pieces of at most 1 MiB; a failed or empty write stops sending, but the child
    // is still waited for.
    for (size_t written = 0; written < length;) {
        DWORD wrote = 0;
        const DWORD chunk = DWORD(std::min<size_t>(length - written, 1 << 20));
        if (!WriteFile(writeEnd, input + written, chunk, &wrote, nullptr) || wrote == 0) break;
        written += wrote;
    }
    CloseHandle(writeEnd);
    constexpr DWORD kPollMs = 20;
    // -1 until stopWaiting first returns true; from then it grows by 20 per timeout, and the child
    // is ended once it passes graceMs, e.g. graceMs 100 gives 20, 40, 60, 80, 100, 120, ending it
    // on the sixth poll.
    int stopWaitedMs = -1;
    while (WaitForSingleObject(helper.hProcess, kPollMs) == WAIT_TIMEOUT) {
        if (stopWaitedMs < 0 && stopWaiting && stopWaiting()) stopWaitedMs = 0;
        if (stopWaitedMs >= 0) stopWaitedMs += int(kPollMs);
        if (stopWaitedMs > graceMs) {
            TerminateProcess(helper.hProcess, 1);
            WaitForSingleObject(helper.hProcess, INFINITE);
            break;
        }
    }
    CloseHandle(helper.hThread);
    CloseHandle(helper.hProcess);
    return true;
}

std::string ReadStandardInput(size_t maxBytes) {
    std::string input;
    const HANDLE standardInput = GetStdHandle(STD_INPUT_HANDLE);
    char chunk[4096];
    DWORD got = 0;
    // At most maxBytes are kept; reading stops at end of input, on an error, or at the limit.
    while (input.size() < maxBytes && ReadFile(standardInput, chunk, sizeof chunk, &got, nullptr) &&
           got > 0)
        input.append(chunk, std::min(size_t(got), maxBytes - input.size()));
    return input;
}

// The starter is the process this one inherited from, opened once so that its id cannot be
// taken by another process meanwhile. When it cannot be opened, it is taken to run.
bool StarterStillRuns() {
    static const HANDLE starter = [] {
        using QueryFunction = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, void*, ULONG, ULONG*);
        const auto query = reinterpret_cast<QueryFunction>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
        PROCESS_BASIC_INFORMATION basic{};
        if (!query ||
            query(GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0)
            return HANDLE(nullptr);
        return OpenProcess(SYNCHRONIZE, FALSE, DWORD(basic.InheritedFromUniqueProcessId));
    }();
    return !starter || WaitForSingleObject(starter, 0) == WAIT_TIMEOUT;
}

} // namespace Quilo
