// A second copy of the game started on Windows while one runs: the real program, started
// as a player starts it, while this test holds the game's single-instance lock as the
// running copy does. It asks the holder to come forward, says so in one line, ends with 0
// and leaves the output files it was given alone. (On Linux StartupRunTest starts two
// copies of the game; the death test in AppWindowTest covers the handover on both.)
#include "game/GameApp.h"
#include "platform/SingleInstance.h"

#include "../../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

// The built game. The build names it by its path on the build machine, which under wine
// lacks the drive: this program's own drive is the build's.
fs::path GameProgram() {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), DWORD(self.size())));
    return fs::path(self).root_name() /
           fs::path(ZUBBOS_BINARY_DIR "/game/zubbos3.exe").relative_path();
}

// Runs `commandLine` to its end with its standard output and error in `output`; its exit
// code, or -1 when it could not start or was still running after `limitMs` (it is then
// ended, so that a failed test leaves nothing behind).
int RunToEnd(std::wstring commandLine, const fs::path& output, DWORD limitMs) {
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    HANDLE file = CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = file;
    startup.hStdError = file;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    CloseHandle(file);
    if (!started) return -1;
    CloseHandle(process.hThread);
    DWORD code = DWORD(-1);
    if (WaitForSingleObject(process.hProcess, limitMs) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &code);
    } else {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    CloseHandle(process.hProcess);
    return int(code);
}

// A file's text with the "\r" of Windows line ends left out.
std::string Text(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    std::string lines = text.str();
    std::erase(lines, '\r');
    return lines;
}

TEST(SecondCopyRun, AsksTheRunningCopyForwardSaysSoAndEnds) {
    const Quilo::testing::ScratchFolder scratch;
    Quilo::SingleInstance running(GameApp().productName + "Mutex");
    ASSERT_TRUE(running.IsFirst()) << "the game is running already";
    const fs::path stateLog = scratch.Root() / "second.log";
    std::ofstream(stateLog) << "keep";
    const std::wstring commandLine =
        L"\"" + GameProgram().wstring() + L"\" \"--state-log=" + stateLog.wstring() + L"\"";
    EXPECT_EQ(RunToEnd(commandLine, scratch.Root() / "output.txt", 60000), 0);
    const std::string said = Text(scratch.Root() / "output.txt");
    const std::string line = " is already running: its window was brought to the front.\n";
    EXPECT_EQ(said, GameApp().title + line);
    EXPECT_TRUE(running.TakeNotify());
    EXPECT_EQ(Text(stateLog), "keep");
}

} // namespace
