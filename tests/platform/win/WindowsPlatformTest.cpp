// The Windows side of the platform layer, where it differs from POSIX: the named mutex
// that keeps one copy running, the registry as the settings store, paths outside the ANSI
// code page crossing the W calls, the user-only folders, the regular-file check, the
// system's idle time, a program file's version block and the timer's resolution.
#include "platform/FileReplace.h"
#include "platform/FineTimer.h"
#include "platform/FontFiles.h"
#include "platform/MappedFile.h"
#include "platform/PrivateFolders.h"
#include "platform/ProductVersion.h"
#include "platform/RegularFile.h"
#include "platform/SingleInstance.h"
#include "platform/SystemSettings.h"
#include "platform/X11Window_internal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <windows.h>

namespace Quilo {
namespace {

namespace fs = std::filesystem;

// A folder of this test process's own, removed afterwards.
class WindowsPlatformTest : public ::testing::Test {
  protected:
    // The folder name joins the process id and the test's name, so parallel test processes, and
    // the tests within one process, never share a folder.
    WindowsPlatformTest()
        : root_(fs::temp_directory_path() /
                ("zubbos-win-" + std::to_string(GetCurrentProcessId()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(root_);
    }
    ~WindowsPlatformTest() override {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // A UTF-8 path below the folder.
    std::string Path(const std::string& relative) const {
        // reinterpret_cast reads the char8_t UTF-8 bytes as char, which gives a UTF-8 std::string.
        return reinterpret_cast<const char*>(root_.u8string().c_str()) + std::string("\\") +
               relative;
    }
    // Writes `content` to `file` the way AtomicFile does.
    static bool Replace(const std::string& file, const char* content) {
        std::string temporary;
        std::FILE* stream = CreateTemporaryBeside(file, temporary);
        if (!stream) return false;
        std::fputs(content, stream);
        // On a failed commit the temporary is removed, so nothing is left beside the file; when
        // creating it failed, there is nothing to remove.
        if (CommitTemporary(stream, temporary, file)) return true;
        RemoveTemporary(temporary);
        return false;
    }
    fs::path root_;
};

TEST_F(WindowsPlatformTest, SettingsGoToTheRegistryWithTheirNamesAndTypes) {
    // The process id in the key keeps parallel runs from writing to the same registry key.
    const std::string key = "Tolbrek\\ZubbosTest" + std::to_string(GetCurrentProcessId());
    const std::string location = SystemSettingsLocation(key);
    EXPECT_EQ(location, "HKEY_CURRENT_USER\\Software\\" + key);
    ASSERT_TRUE(IsSystemSettingsLocation(location));
    EXPECT_FALSE(IsSystemSettingsLocation("C:\\settings.ini"));
    std::map<std::string, SettingValue> values{
        {"ScreenMode", int32_t(-3)},
        {"MusicOn", true},
        {"PlayerName", std::string("Zo\xC3\xAB")},
        {"Test3D\\Adapter One", int32_t(1)},
        {"Gone", int32_t(7)},
    };
    ASSERT_TRUE(SaveSystemSettings(location, values));
    values.erase("Gone");
    // The second save, made without "Gone", must remove it from the store, as the expected map
    // shows: a save replaces the stored set rather than merging into it.
    ASSERT_TRUE(SaveSystemSettings(location, values));
    std::map<std::string, SettingValue> read;
    ASSERT_TRUE(LoadSystemSettings(location, read));
    // A boolean comes back as the DWORD it is stored as.
    const std::map<std::string, SettingValue> expected{
        {"ScreenMode", int32_t(-3)},
        {"MusicOn", int32_t(1)},
        {"PlayerName", std::string("Zo\xC3\xAB")},
        {"Test3D\\Adapter One", int32_t(1)},
    };
    EXPECT_EQ(read, expected);
    DWORD type = 0;
    // RegGetValueW is called with no data buffer, so only the stored type is fetched, to check
    // that strings are kept as REG_SZ.
    EXPECT_EQ(
        RegGetValueW(
            HKEY_CURRENT_USER,
            (L"Software\\Tolbrek\\ZubbosTest" + std::to_wstring(GetCurrentProcessId())).c_str(),
            L"PlayerName", RRF_RT_ANY, &type, nullptr, nullptr),
        ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_SZ));
    RegDeleteTreeW(
        HKEY_CURRENT_USER,
        (L"Software\\Tolbrek\\ZubbosTest" + std::to_wstring(GetCurrentProcessId())).c_str());
    // Once the key is deleted, loading from the location fails.
    EXPECT_FALSE(LoadSystemSettings(location, read));
}

TEST_F(WindowsPlatformTest, TheNamedMutexLetsOneCopyRunAndTheFirstBeAskedForward) {
    const std::string name = "Zubbos test " + std::to_string(GetCurrentProcessId());
    // Held in a unique_ptr so that it can be destroyed partway through the test, which frees the
    // name.
    auto first = std::make_unique<SingleInstance>(name);
    EXPECT_TRUE(first->IsFirst());
    EXPECT_FALSE(first->TakeNotify());
    {
        SingleInstance later(name);
        ASSERT_FALSE(later.IsFirst());
        later.NotifyFirst();
        // The notice sent by the later copy is taken once; the next TakeNotify finds nothing.
        EXPECT_TRUE(first->TakeNotify());
        EXPECT_FALSE(first->TakeNotify());
    }
    // A different name is a separate mutex, so that copy comes first.
    EXPECT_TRUE(SingleInstance(name + " other").IsFirst());
    first.reset();
    // Once the first holder is gone, the same name can be taken again.
    EXPECT_TRUE(SingleInstance(name).IsFirst());
}

TEST_F(WindowsPlatformTest, PathsOutsideTheAnsiCodePageAreWrittenAndReadBack) {
    // The literal is split so that the hex escape stops at A9; otherwise the following 'e' would
    // be read as one more hex digit.
    const std::string folder = Path("donn\xC3\xA9"
                                    "es\\Zo\xC3\xAB");
    ASSERT_TRUE(MakePrivateFolders(folder));
    const std::string file = folder + "\\r\xC3\xA9glages.txt";
    { ASSERT_TRUE(Replace(file, "caf\xC3\xA9")); }
    // The check uses std::filesystem's own path, so it shows that the UTF-8 names reached disk as
    // the same characters.
    EXPECT_TRUE(fs::exists(root_ / fs::path(u8"donn\u00e9es/Zo\u00eb/r\u00e9glages.txt")));
    std::FILE* in = OpenRegularFile(file);
    ASSERT_NE(in, nullptr);
    char text[16] = {};
    // The content is 5 bytes, and the 16-byte buffer leaves room for the terminator that the STREQ
    // check needs.
    EXPECT_EQ(std::fread(text, 1, sizeof text, in), 5u);
    std::fclose(in);
    EXPECT_STREQ(text, "caf\xC3\xA9");
    const auto mapped = MappedFile::Open(file);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(mapped->Bytes().size(), 5u);
}

TEST_F(WindowsPlatformTest, AReplacedFileKeepsNoTemporaryBesideIt) {
    const std::string file = Path("settings.ini");
    for (const char* content : {"first", "second"})
        ASSERT_TRUE(Replace(file, content));
    // The folder holds exactly one entry, the settings file, with no temporary left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
    // "second" is 6 bytes, so the second write replaced the first one completely.
    EXPECT_EQ(fs::file_size(root_ / "settings.ini"), 6u);
}

TEST_F(WindowsPlatformTest, OnlyRegularFilesOpenForReading) {
    errno = 0;
    // Path("") ends in a backslash and names the test's folder itself, which is not a regular
    // file.
    EXPECT_EQ(OpenRegularFile(Path("")), nullptr);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(OpenRegularFile(Path("missing.txt")), nullptr);
    EXPECT_EQ(errno, ENOENT);
    // The NUL device exists but is not a regular file, so it gives EINVAL rather than ENOENT.
    EXPECT_EQ(OpenRegularFile("\\\\.\\NUL"), nullptr);
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(WindowsPlatformTest, AFileInTheWayIsNoFolder) {
    const std::string file = Path("plain");
    std::FILE* made = _wfopen((root_ / "plain").c_str(), L"wb");
    ASSERT_NE(made, nullptr);
    std::fclose(made);
    errno = 0;
    EXPECT_FALSE(MakePrivateFolders(file));
    // A path that names a plain file gives ENOTDIR, and so does any folder asked for below it.
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_FALSE(MakePrivateFolders(file + "\\below"));
}

TEST_F(WindowsPlatformTest, TheSystemTellsTheIdleTimeAndScreensaverSettings) {
    IdleInfo info;
    // No display is passed; the Windows query answers from the system.
    ASSERT_TRUE(detail::QueryXIdle(nullptr, info));
    EXPECT_LT(info.idleMs, 365u * 24 * 3600 * 1000);
    EXPECT_GE(info.timeoutSeconds, 0);
    EXPECT_FALSE(detail::IsBareXDisplay(nullptr));
}

TEST_F(WindowsPlatformTest, AFaceThatIsNotInstalledIsNeverAFileThatIsMissing) {
    const std::string file = FindFontFile("No Such Face", true, false);
    if (!file.empty()) {
        // Whatever face lookup returns, a non-empty answer must name a file that exists.
        EXPECT_TRUE(fs::exists(fs::u8path(file)));
    }
}

TEST_F(WindowsPlatformTest, TheVersionBlockIsReadBackOrEmpty) {
    char system[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryA(system, MAX_PATH), 0u);
    // The system's own DLL is a file that has a version block.
    EXPECT_FALSE(ProductVersionOf(std::string(system) + "\\kernel32.dll").empty());
    // This test program has no version block; the other file does not exist.
    EXPECT_EQ(OwnProductVersion(), "");
    EXPECT_EQ(ProductVersionOf(Path("no such.dll")), "");
}

TEST_F(WindowsPlatformTest, TheTimerIsAskedForOneMillisecond) {
    const FineTimer first;
    EXPECT_TRUE(first.Fine());
    // Asked again while held, as by a second application object in the process.
    const FineTimer second;
    // A second timer, made while the first is held, must also report the fine resolution.
    EXPECT_TRUE(second.Fine());
}

} // namespace
} // namespace Quilo
