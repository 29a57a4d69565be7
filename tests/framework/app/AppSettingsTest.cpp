#include "../../support/ScratchFolder.h"
#include "../TestApp.h"
#include "framework/crash/CrashReporter.h"
#include "framework/demo/DemoFileNames.h"
#include "framework/dialogs/Dialog.h"
#include "platform/FileReplace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Quilo {
namespace {

using test::TestApp;
using namespace std::chrono_literals;

std::string ReadWhole(const std::string& path) {
    std::stringstream content;
    content << std::ifstream(path).rdbuf();
    return content.str();
}

class AppSettingsTest : public ::testing::Test {
  protected:
    testing::ScratchFolder scratch;
    std::string path = (scratch.Root() / "settings-test.ini").string();

    void WriteFile(const std::string& content) { std::ofstream(path) << content; }
    // Gives the app the settings key and the test's file.
    void UseTheFile(TestApp& app) const {
        app.registryKey = "Test\\Settings";
        app.SetSettingsStore(SettingsStore(path));
    }
    std::string ReadFile() const { return ReadWhole(path); }
};

TEST_F(AppSettingsTest, LoadReadsTheValuesAndMarksTheRunInProgress) {
    WriteFile("MusicVolume=i:50\nSfxVolume=i:20\nScreenMode=i:2\nPreferredX=i:33\n"
              "garbage line\nPreferredY=i:notanumber\nWaitForVSync=b:1\nInProgress=i:1\n");
    TestApp app;
    UseTheFile(app);
    app.LoadSettings();
    EXPECT_DOUBLE_EQ(app.musicVolume, 0.5);
    EXPECT_DOUBLE_EQ(app.sfxVolume, 0.2);
    EXPECT_FALSE(app.isWindowed); // any non-zero screen mode is full screen
    EXPECT_EQ(app.preferredX, 33);
    EXPECT_EQ(app.preferredY, -1); // unreadable: the default stays
    EXPECT_TRUE(app.waitForVSync);
    EXPECT_NE(ReadFile().find("InProgress=i:1"), std::string::npos);
}

TEST_F(AppSettingsTest, SaveTruncatesVolumesAndEndsTheRun) {
    TestApp app;
    UseTheFile(app);
    app.LoadSettings();
    app.musicVolume = 0.855;
    app.isWindowed = true;
    app.SaveSettings();
    const std::string saved = ReadFile();
    EXPECT_NE(saved.find("MusicVolume=i:85\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("ScreenMode=i:0\n"), std::string::npos);
    EXPECT_NE(saved.find("InProgress=i:0\n"), std::string::npos);
    EXPECT_NE(saved.find("WaitForVSync="), std::string::npos);
}

TEST_F(AppSettingsTest, OnlyAMuteByThePlayerIsSaved) {
    TestApp app;
    UseTheFile(app);
    app.LoadSettings();
    app.Mute(true); // focus lost
    app.SaveSettings();
    EXPECT_NE(ReadFile().find("Muted=i:0\n"), std::string::npos);
    app.Mute(false);
    app.SaveSettings();
    EXPECT_NE(ReadFile().find("Muted=i:1\n"), std::string::npos);
}

// A fresh account has no ~/.config yet: saving makes it (private to the user) instead of
// failing to save the settings.
TEST_F(AppSettingsTest, SavingMakesAMissingConfigFolder) {
    const auto home = scratch.Root() / "home";
    std::filesystem::create_directory(home);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    TestApp app;
    app.registryKey = "Test\\Settings";
    ::testing::internal::CaptureStderr();
    app.LoadSettings();
    app.SaveSettings();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find("save the settings"), std::string::npos) << errors;
    EXPECT_NE(ReadWhole((home / ".config/Test.Settings.ini").string()).find("InProgress=i:0\n"),
              std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat((home / ".config").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// The file is the user's to edit: every value read is held to what the program can work
// with, so that nothing later overflows or places the window out of reach.
TEST_F(AppSettingsTest, ValuesOutOfRangeAreHeldToTheirRange) {
    WriteFile("MusicVolume=i:-5\nSfxVolume=i:2147483647\nMuted=i:2147483647\n"
              "PreferredX=i:-2147483648\nPreferredY=i:2147483647\nInProgress=i:-7\n");
    TestApp app;
    UseTheFile(app);
    app.LoadSettings();
    EXPECT_DOUBLE_EQ(app.musicVolume, 0.0);
    EXPECT_DOUBLE_EQ(app.sfxVolume, 1.0);
    EXPECT_EQ(app.preferredX, -ZurerEzaBase::kMaxWindowPlace);
    EXPECT_EQ(app.preferredY, ZurerEzaBase::kMaxWindowPlace);
    EXPECT_FALSE(app.LastShutdownOrderly()); // any mark left set means a run did not end
    EXPECT_TRUE(app.IsSilenced());
    // Muting on top of the stored mute, and ending both, counts without overflow.
    app.Mute(false);
    app.EndSilence(false);
    app.EndSilence(false);
    EXPECT_FALSE(app.IsSilenced());
}

// Whatever number the file holds, a stored mute is one press of the mute button: silent
// exactly when the number is above 0, and one press the other way turns it round.
TEST_F(AppSettingsTest, AStoredMuteIsOnePressWhateverTheNumber) {
    for (const auto& [stored, silent] : {std::pair{2147483647, true},
                                         {5, true},
                                         {1, true},
                                         {0, false},
                                         {-3, false},
                                         {-2147483647 - 1, false}}) {
        SCOPED_TRACE(stored);
        WriteFile("Muted=i:" + std::to_string(stored) + "\n");
        TestApp app;
        UseTheFile(app);
        app.LoadSettings();
        EXPECT_EQ(app.IsSilenced(), silent);
        if (silent) {
            app.EndSilence(false);
        } else {
            app.Mute(false);
        }
        EXPECT_EQ(app.IsSilenced(), !silent);
    }
}

TEST_F(AppSettingsTest, TheLastShutdownWasOrderlyUnlessARunLeftItsMark) {
    for (const auto& [content, orderly] :
         {std::pair{"", true}, {"InProgress=i:0\n", true}, {"InProgress=i:1\n", false}}) {
        WriteFile(content);
        TestApp app;
        UseTheFile(app);
        app.LoadSettings();
        EXPECT_EQ(app.LastShutdownOrderly(), orderly) << content;
    }
}

// A playback runs on the recording's settings: the player's file is neither read (a
// stored mute would silence it) nor marked as a run in progress.
TEST_F(AppSettingsTest, APlaybackLeavesTheSettingsAsTheyWere) {
    const std::string content = "Muted=i:1\nMusicVolume=i:10\nInProgress=i:0\n";
    WriteFile(content);
    TestApp app;
    UseTheFile(app);
    app.playingDemo = true;
    app.LoadSettings();
    EXPECT_FALSE(app.IsSilenced());
    EXPECT_DOUBLE_EQ(app.musicVolume, 0.85);
    app.SaveSettings();
    EXPECT_EQ(ReadFile(), content);
}

// A settings file kept elsewhere through a link (a dotfiles folder) stays a link: the
// target is written. A link to something that is not a file is refused with a message.
TEST_F(AppSettingsTest, ALinkedSettingsFileIsFollowed) {
    std::filesystem::create_directory(scratch.Root() / "dotfiles");
    const auto target = scratch.Root() / "dotfiles/real.ini";
    std::ofstream(target) << "MusicVolume=i:40\n";
    std::filesystem::create_symlink(target, path);
    TestApp app;
    UseTheFile(app);
    app.LoadSettings();
    EXPECT_DOUBLE_EQ(app.musicVolume, 0.4);
    app.SaveSettings();
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_NE(ReadWhole(target.string()).find("InProgress=i:0\n"), std::string::npos);

    std::filesystem::remove(path);
    std::filesystem::create_directory_symlink(scratch.Root() / "dotfiles", path);
    SettingsStore store(path);
    store.WriteInt("A", 1);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Flush());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("not a regular file"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Root() / "dotfiles"));
}

// A save killed half-way leaves its temporary file; the next start clears it beside the
// file and beside a linked file's target. Only names our saves make are ours, and only
// once stale: a young one may be a save in progress. The user's own files named like the
// settings file and a suffix stay.
TEST_F(AppSettingsTest, OnlyStaleTemporaryFilesOfOurSavesAreClearedAtStart) {
    namespace fs = std::filesystem;
    fs::create_directory(scratch.Root() / "dotfiles");
    const auto linkedTarget = scratch.Root() / "dotfiles/real.ini";
    std::ofstream(linkedTarget) << "MusicVolume=i:40\n";
    const std::string linkPath = (scratch.Root() / "linked.ini").string();
    fs::create_symlink(linkedTarget, linkPath);
    // What a killed save leaves: its temporary file, never renamed.
    const auto leftBy = [](const fs::path& target, bool stale) {
        std::string temporary;
        std::FILE* stream = CreateTemporaryBeside(target.string(), temporary);
        EXPECT_NE(stream, nullptr);
        if (stream) std::fclose(stream);
        if (stale) fs::last_write_time(temporary, fs::file_time_type::clock::now() - 1h);
        return fs::path(temporary);
    };
    const fs::path staleHere = leftBy(path, true);
    const fs::path staleAtTarget = leftBy(linkedTarget, true);
    const fs::path inProgress = leftBy(path, false);
    // A second name makes it someone else's file, whatever its name.
    const fs::path hardLinked = leftBy(path, true);
    fs::create_hard_link(hardLinked, scratch.Root() / "kept-elsewhere.txt");
    // The user's own files: a suffix of any six letters or digits is not our mark.
    std::vector<fs::path> usersOwn = {scratch.Root() / "other.ini.AbC123"};
    for (const char* suffix : {".backup", ".201226", ".ABCDEF", ".AbC12"}) {
        usersOwn.push_back(path + suffix);
        usersOwn.push_back(linkedTarget.string() + suffix);
    }
    for (const fs::path& file : usersOwn)
        std::ofstream(file) << "x";
    for (const std::string& settings : {path, linkPath}) {
        TestApp app;
        app.registryKey = "Test\\Settings";
        app.SetSettingsStore(SettingsStore(settings));
        app.LoadSettings();
    }
    EXPECT_FALSE(fs::exists(staleHere));
    EXPECT_FALSE(fs::exists(staleAtTarget));
    EXPECT_TRUE(fs::exists(inProgress));
    EXPECT_TRUE(fs::exists(hardLinked));
    for (const fs::path& file : usersOwn)
        EXPECT_TRUE(fs::exists(file)) << file;
}

// What stands in the settings' place but is not read is the user's: neither the start's
// mark nor a save writes over it, and that is said once, naming the file.
TEST_F(AppSettingsTest, ASettingsFileThatIsNotReadIsLeftAsItIs) {
    namespace fs = std::filesystem;
    std::string tooLarge;
    while (tooLarge.size() <= (1u << 20))
        tooLarge += "MusicVolume=i:40\n";
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"larger than what is read", [&](const std::string& at) { std::ofstream(at) << tooLarge; }},
        {"a FIFO", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"a socket",
         [](const std::string& at) {
             const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             ASSERT_LT(at.size(), sizeof address.sun_path);
             at.copy(address.sun_path, at.size());
             ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(listener);
         }},
        {"a folder", [](const std::string& at) { fs::create_directory(at); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path);
        c.make(path);
        const fs::file_type type = fs::symlink_status(path).type();
        TestApp app;
        UseTheFile(app);
        ::testing::internal::CaptureStderr();
        app.LoadSettings();
        app.SaveSettings();
        app.SaveSettings();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_DOUBLE_EQ(app.musicVolume, 0.85);
        EXPECT_EQ(fs::symlink_status(path).type(), type);
        if (type == fs::file_type::regular) {
            EXPECT_TRUE(ReadFile() == tooLarge);
        }
        size_t named = 0;
        for (size_t at = said.find(path); at != std::string::npos; at = said.find(path, at + 1))
            ++named;
        EXPECT_EQ(named, 1u) << said;
    }
}

// A framework user's long string is refused where it is written, not found missing at the
// next start with every other setting: the file never grows past what is read back.
TEST_F(AppSettingsTest, AWriteThatWouldMakeTheFileTooLargeToReadIsRefused) {
    TestApp app;
    UseTheFile(app);
    app.LoadSettings();
    app.musicVolume = 0.4;
    EXPECT_TRUE(app.SettingsWriteString("Name", "short"));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(app.SettingsWriteString("Name", std::string(1 << 20, 'x')));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Name"), std::string::npos);
    std::string kept;
    EXPECT_TRUE(app.SettingsReadString("Name", kept));
    EXPECT_EQ(kept, "short");
    app.SaveSettings();

    TestApp next;
    UseTheFile(next);
    next.LoadSettings();
    EXPECT_DOUBLE_EQ(next.musicVolume, 0.4);
    EXPECT_TRUE(next.SettingsReadString("Name", kept));
    EXPECT_EQ(kept, "short");
}

TEST(SettingsStore, KeepsTypesAndSurvivesAReload) {
    const testing::ScratchFolder scratch;
    const std::string file = "settings-store-test.ini";
    {
        SettingsStore store(file);
        store.WriteInt("Test3D\\Version", -2);
        store.WriteBool("Is3D", true);
        store.WriteString("Name", "a=b:c");
        EXPECT_TRUE(store.Flush());
    }
    SettingsStore reloaded(file);
    EXPECT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.ReadInt("Test3D\\Version"), -2);
    EXPECT_EQ(reloaded.ReadBool("Is3D"), true);
    EXPECT_EQ(reloaded.ReadString("Name"), "a=b:c");
    EXPECT_EQ(reloaded.ReadInt("Name"), std::nullopt); // wrong type: not read
    EXPECT_EQ(reloaded.ReadInt("Missing"), std::nullopt);

    // A file stands where a folder of the path should be.
    SettingsStore nowhere(file + "/folder/settings.ini");
    nowhere.WriteInt("A", 1);
    EXPECT_FALSE(nowhere.Flush());
    EXPECT_FALSE(nowhere.Load());
}

// Writing goes to a fresh temporary file: a link planted at a predictable temporary name
// is never written through. Reading takes only a regular file: a FIFO in the settings'
// place fails at once instead of blocking before any window shows.
TEST(SettingsStore, HostileFilesAroundTheSettings) {
    const testing::ScratchFolder scratch;
    std::ofstream("victim.txt") << "keep";
    std::filesystem::create_symlink("victim.txt", "settings.ini.tmp");
    SettingsStore store("settings.ini");
    store.WriteInt("A", 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(ReadWhole("victim.txt"), "keep");
    EXPECT_EQ(ReadWhole("settings.ini"), "A=i:1\n");

    ASSERT_EQ(::mkfifo("fifo.ini", 0600), 0);
    EXPECT_FALSE(SettingsStore("fifo.ini").Load());
    std::filesystem::create_directory("folder.ini");
    EXPECT_FALSE(SettingsStore("folder.ini").Load());
}

// A line break in a string would end its line early and read back as an entry of its
// own: such a string is not written, and nothing else is lost.
TEST(SettingsStore, AStringWithALineBreakNeverBecomesAnEntry) {
    const testing::ScratchFolder scratch;
    SettingsStore store("settings.ini");
    store.WriteString("Name", "x\nInjected=i:5");
    store.WriteInt("Kept", 3);
    ASSERT_TRUE(store.Flush());
    SettingsStore reloaded("settings.ini");
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.ReadInt("Injected"), std::nullopt);
    EXPECT_EQ(reloaded.ReadString("Name"), std::nullopt);
    EXPECT_EQ(reloaded.ReadInt("Kept"), 3);
}

// The store counts what its file will take exactly: the largest file it writes is the
// largest Load reads back, a replaced value gives its room back and so does an erased one.
TEST(SettingsStore, TheLargestFileItWritesIsReadBack) {
    const testing::ScratchFolder scratch;
    constexpr size_t kLargestRead = 1 << 20;
    const std::string fits(kLargestRead - std::string("Name=s:\n").size(), 'x');
    SettingsStore store("settings.ini");
    ASSERT_TRUE(store.WriteString("Name", "short"));
    EXPECT_TRUE(store.WriteString("Name", fits));
    EXPECT_FALSE(store.WriteString("Name", fits + "x"));
    EXPECT_FALSE(store.WriteInt("More", 1));
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(std::filesystem::file_size("settings.ini"), kLargestRead);
    SettingsStore reloaded("settings.ini");
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.ReadString("Name"), fits);
    EXPECT_EQ(reloaded.ReadInt("More"), std::nullopt);
    EXPECT_FALSE(reloaded.WriteInt("More", 1));
    reloaded.Erase("Name");
    EXPECT_TRUE(reloaded.WriteInt("More", 1));
}

TEST(SettingsStore, DefaultPathNamesOneFileAfterTheKey) {
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(SettingsStore::DefaultPathFor("Tolbrek\\Zubbos3"), "/cfg/Tolbrek.Zubbos3.ini");
    EXPECT_EQ(SettingsStore::DefaultPathFor("Tolbrek\\Zubbos3\\"), "/cfg/Tolbrek.Zubbos3.ini");
    EXPECT_EQ(SettingsStore::DefaultPathFor("..\\..\\x"), "/cfg/x.ini");
    EXPECT_EQ(SettingsStore::DefaultPathFor(""), "");
    // The XDG rules: a relative base folder is invalid and ignored.
    setenv("XDG_CONFIG_HOME", "relconf", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(SettingsStore::DefaultPathFor("Tolbrek\\Zubbos3"),
              "/home/player/.config/Tolbrek.Zubbos3.ini");
}

TEST(CommandLine, QuotedValuesKeepTheirBlanks) {
    TestApp app;
    app.ParseCommandLine("-changedir=\"/tmp/a folder\"");
    EXPECT_EQ(app.changeDirTarget, "/tmp/a folder");
    app.ParseCommandLine("-changedir=/x");
    EXPECT_EQ(app.changeDirTarget, "/x");
}

// The arguments from main() are taken as they are: only the first "=" parts name from
// value, and quotes, blanks or an option's name inside a value stay part of it.
TEST(CommandLine, ArgumentsAreTakenExactlyAsGiven) {
    const struct {
        const char* argument;
        const char* changeDir;
    } cases[] = {
        {"-changedir=a=b", "a=b"},
        {"-changedir=say \"hi\" -crash", "say \"hi\" -crash"},
        {"-changedir=\"quoted\"", "\"quoted\""},
        {"-changedir=", ""},
    };
    for (const auto& c : cases) {
        TestApp app;
        app.SetArguments({c.argument});
        app.ReadCommandLine();
        EXPECT_EQ(app.changeDirTarget, c.changeDir) << c.argument;
    }
    TestApp app;
    app.SetArguments({"-demofile=/tmp/a=b \"c\".dmo", "-play"});
    app.ReadCommandLine();
    EXPECT_EQ(app.demoFileName, "/tmp/a=b \"c\".dmo");
    EXPECT_TRUE(app.playingDemo);
}

TEST(CommandLineDeathTest, UnknownOptionsAndValuesEndTheProgramWithAMessage) {
    const char* lines[] = {"-bogus",      "file.txt",   "-changedir=/x -bogus=1", "-playnum=abc",
                           "-recnum=abc", "-recnum=3x", "-playnum=99999999999"};
    for (const char* line : lines) {
        EXPECT_EXIT(
            {
                TestApp app;
                app.ParseCommandLine(line);
            },
            ::testing::ExitedWithCode(ZurerEzaBase::kExitBadCommandLine),
            "Invalid command line parameter: .*\nusage: ")
            << line;
    }
}

TEST(CommandLineDeathTest, HelpAndVersionPrintAndEndWell) {
    // The texts go to standard output; the death test only sees standard error, so the
    // program's own stdout is sent there.
    const auto run = [](const char* option) {
        dup2(2, 1);
        TestApp app;
        app.productName = "Game";
        app.productVersion = "v9";
        app.ParseCommandLine(option);
    };
    EXPECT_EXIT(run("--help"), ::testing::ExitedWithCode(0), "usage: .*-recnum=N");
    EXPECT_EXIT(run("--version"), ::testing::ExitedWithCode(0), "Game v9");
}

// "-crash" is the crash reporter's: a program that installed none neither offers it nor
// takes it, where it would only end by a trap with nothing written.
TEST(CommandLineDeathTest, CrashIsOfferedOnlyWithTheCrashReporter) {
    ASSERT_FALSE(CrashReporterInstalled());
    const std::string help = TestApp().CommandLineHelp();
    EXPECT_EQ(help.find("-crash"), std::string::npos) << help;
    EXPECT_EXIT(
        {
            TestApp app;
            app.ParseCommandLine("-crash");
        },
        ::testing::ExitedWithCode(ZurerEzaBase::kExitBadCommandLine),
        "Invalid command line parameter: -crash\nusage: ");
    EXPECT_EXIT(
        {
            InstallCrashReporter();
            dup2(2, 1);
            TestApp app;
            app.ParseCommandLine("--help");
        },
        ::testing::ExitedWithCode(0), "\n  -crash +crash at once \\(writes crash.txt");
}

TEST(CommandLine, DemoOptionsChooseTheFileAndTheMode) {
    testing::ScratchFolder folder;
    for (const char* name : {"zurereza4.dmo", "zurereza5.dmo", "zurereza6.dmo", "zurereza.dmo",
                             "zurereza7x.dmo", "other9.dmo"}) {
        std::ofstream(name) << "x";
    }
    struct Case {
        const char* line;
        const char* file;
        bool recording;
        bool playing;
    };
    const Case cases[] = {
        {"-record", "", true, false},
        {"-record -play", "", false, true},
        {"-play -demofile=\"/tmp/a b.dmo\"", "/tmp/a b.dmo", false, true},
        {"-playnum", "zurereza6.dmo", false, true},
        {"-playnum=1", "zurereza6.dmo", false, true},
        {"-playnum=3", "zurereza4.dmo", false, true},
        // Named once the recording starts (StartDemoRecording), when the start is sure.
        {"-play -recnum=5", "", true, false},
    };
    for (const Case& c : cases) {
        TestApp app;
        app.ParseCommandLine(c.line);
        EXPECT_EQ(app.demoFileName, c.file) << c.line;
        EXPECT_EQ(app.recordingDemo, c.recording) << c.line;
        EXPECT_EQ(app.playingDemo, c.playing) << c.line;
    }
    EXPECT_TRUE(std::filesystem::exists("zurereza4.dmo"));

    // Keeping three: the next number follows the newest, and the oldest of the three goes
    // only once the new one is saved.
    TestApp app;
    app.ParseCommandLine("-recnum=3");
    EXPECT_EQ(NumberedDemoFiles("zurereza"), (std::vector<int>{4, 5, 6}));
    ASSERT_EQ(app.StartDemoRecording(), "");
    EXPECT_EQ(app.demoFileName, "zurereza7.dmo");
    EXPECT_EQ(NumberedDemoFiles("zurereza"), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_TRUE(app.SaveDemo());
    EXPECT_EQ(NumberedDemoFiles("zurereza"), (std::vector<int>{5, 6, 7}));
}

TEST(CommandLine, NumberedFilesStartAtOneAndPlayingNoneNamesTheMissingFile) {
    testing::ScratchFolder folder;
    TestApp app;
    app.ParseCommandLine("-playnum=-4");
    EXPECT_EQ(app.demoFileName, "zurereza0.dmo");
    app.ParseCommandLine("-recnum=0");
    ASSERT_EQ(app.StartDemoRecording(), "");
    EXPECT_EQ(app.demoFileName, "zurereza1.dmo");
}

TEST(Dialogs, RegistryPlacesReplacesAndCloses) {
    TestApp app;
    app.width = 1024;
    app.height = 768;
    Dialog* first = app.ShowDialog(7, false, "Header", "Line", "", DialogButtons::YesNo);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetBounds().width, 512);
    EXPECT_EQ(first->GetBounds().x, 256);
    EXPECT_EQ(first->GetBounds().y, 153);
    EXPECT_EQ(app.FindDialog(7), first);

    Dialog* second = app.ShowDialog(7, true, "Again", "", "", DialogButtons::None);
    EXPECT_EQ(app.CountDialogs(), 1);
    EXPECT_EQ(app.FindDialog(7), second);
    EXPECT_EQ(app.GetWidgetManager().GetModal(), second);

    EXPECT_FALSE(app.CloseDialog(99));
    EXPECT_EQ(app.CountDialogs(), 1);
    EXPECT_TRUE(app.CloseDialog(7));
    EXPECT_EQ(app.CountDialogs(), 0);
    EXPECT_EQ(app.GetWidgetManager().GetModal(), nullptr);
}

TEST(Dialogs, YesAndNoButtonsReportAsButtonIds) {
    struct ButtonApp : TestApp {
        using TestApp::PressStarted;
        void PressStarted(int id) override { calls.push_back(id); }
        void Clicked(int id) override { calls.push_back(-id); }
        std::vector<int> calls;
    } app;
    Dialog* dialog = app.ShowDialog(5, false, "", "", "", DialogButtons::YesNo);
    dialog->PressStarted(Dialog::kYesButton);
    dialog->PressStarted(Dialog::kNoButton);
    dialog->PressStarted(7);
    dialog->Clicked(Dialog::kNoButton);
    dialog->Clicked(7);
    EXPECT_EQ(app.calls, (std::vector<int>{2005, 3005, -3005}));
}

} // namespace
} // namespace Quilo
