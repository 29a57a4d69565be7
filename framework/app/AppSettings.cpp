// ZurerEzaBase: the settings it keeps and the command line.
#include "framework/app/ZurerEzaBase.h"

#include "framework/crash/CrashReporter.h"
#include "framework/demo/DemoCommand.h"
#include "framework/demo/DemoFileNames.h"
#include "framework/demo/DemoPlayer.h"
#include "framework/demo/DemoRecorder.h"
#include "platform/AppDataFolder.h"
#include "platform/Diagnostics.h"
#include "platform/ProgramName.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Quilo {

namespace {

// Value types as the settings primitives and demo files name them.
constexpr uint32_t kTypeString = 1;
constexpr uint32_t kTypeInt = 4;

std::vector<uint8_t> IntBytes(int32_t value) {
    const auto bits = uint32_t(value);
    return {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
}

bool BytesToInt(uint32_t valueType, const std::vector<uint8_t>& bytes, int32_t& value) {
    if (valueType != kTypeInt || bytes.size() != 4) return false;
    value = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                    uint32_t(bytes[3]) << 24);
    return true;
}

} // namespace

bool ZurerEzaBase::SettingsRead(const std::string& name, uint32_t& valueType,
                                std::vector<uint8_t>& bytes) {
    if (registryKey.empty()) return false;
    if (playingDemo && !userClosedWindow_) {
        const auto recorded = TakeDemoSettingsResult(DemoCommandId::SettingsRead);
        if (!recorded || !recorded->ok) return false;
        valueType = recorded->valueType;
        bytes = recorded->bytes;
        return true;
    }
    bool ok = true;
    if (const auto text = settings_.ReadString(name)) {
        valueType = kTypeString;
        bytes.assign(text->begin(), text->end());
    } else if (const auto number = settings_.ReadInt(name)) {
        valueType = kTypeInt;
        bytes = IntBytes(*number);
    } else if (const auto flag = settings_.ReadBool(name)) {
        valueType = kTypeInt;
        bytes = IntBytes(*flag ? 1 : 0);
    } else {
        ok = false;
    }
    if (DemoRecorder* recorder = Recorder()) {
        recorder->SettingsRead(updateCount, ok, valueType, bytes);
    }
    return ok;
}

bool ZurerEzaBase::SettingsWrite(const std::function<bool(SettingsStore&)>& write) {
    if (registryKey.empty()) return false;
    if (playingDemo) {
        const auto recorded = TakeDemoSettingsResult(DemoCommandId::SettingsWrite);
        return recorded && recorded->ok;
    }
    const bool ok = write(settings_);
    if (DemoRecorder* recorder = Recorder()) recorder->SettingsWrite(updateCount, ok);
    return ok;
}

bool ZurerEzaBase::SettingsReadInt(const std::string& name, int32_t& value) {
    uint32_t valueType = 0;
    std::vector<uint8_t> bytes;
    return SettingsRead(name, valueType, bytes) && BytesToInt(valueType, bytes, value);
}

bool ZurerEzaBase::SettingsReadBool(const std::string& name, bool& value) {
    int32_t number = 0;
    if (!SettingsReadInt(name, number)) return false;
    value = number != 0;
    return true;
}

bool ZurerEzaBase::SettingsReadString(const std::string& name, std::string& value) {
    uint32_t valueType = 0;
    std::vector<uint8_t> bytes;
    if (!SettingsRead(name, valueType, bytes) || valueType != kTypeString) return false;
    value.assign(bytes.begin(), bytes.end());
    return true;
}

bool ZurerEzaBase::SettingsWriteInt(const std::string& name, int32_t value) {
    return SettingsWrite([&](SettingsStore& store) { return store.WriteInt(name, value); });
}

bool ZurerEzaBase::SettingsWriteBool(const std::string& name, bool value) {
    return SettingsWrite([&](SettingsStore& store) { return store.WriteBool(name, value); });
}

bool ZurerEzaBase::SettingsWriteString(const std::string& name, const std::string& value) {
    return SettingsWrite([&](SettingsStore& store) { return store.WriteString(name, value); });
}

void ZurerEzaBase::SettingsErase(const std::string& name) {
    if (registryKey.empty() || playingDemo) return;
    settings_.Erase(name);
}

void ZurerEzaBase::LoadSettings() {
    settingsRead_ = true;
    if (const auto key = strings_.find("RegistryKey"); key != strings_.end()) {
        registryKey = key->second;
    }
    if (registryKey.empty()) return;
    if (!settings_.HasFile()) settings_ = SettingsStore(SettingsStore::DefaultPathFor(registryKey));
    // Only the one running copy gets here: what a killed save left beside the file is ours.
    if (!playingDemo) settings_.RemoveStaleTemporaryFiles();
    // Kept in memory for the display test's cached outcome; never written during a playback.
    settings_.Load();
    // A playback runs on the recording's settings, not the player's (it must sound and
    // behave the same on any account), and leaves the player's file as it was.
    if (playingDemo) return;
    // Every value is held to what the program can work with: the file is the user's to
    // edit and may hold anything.
    const auto readClamped = [this](const char* name, int32_t low, int32_t high) {
        int32_t value = 0;
        return SettingsReadInt(name, value) ? std::optional(std::clamp(value, low, high))
                                            : std::nullopt;
    };
    if (const auto v = readClamped("MusicVolume", 0, 100)) musicVolume = *v / 100.0;
    if (const auto v = readClamped("SfxVolume", 0, 100)) sfxVolume = *v / 100.0;
    if (const auto v = readClamped("Muted", 0, 1)) muteCount_ = *v;
    // Flags compare with 0 and need no range.
    int32_t flag = 0;
    if (SettingsReadInt("ScreenMode", flag)) isWindowed = flag == 0;
    // A window far off any desktop is pulled back on screen when it is made.
    if (const auto v = readClamped("PreferredX", -kMaxWindowPlace, kMaxWindowPlace))
        preferredX = *v;
    if (const auto v = readClamped("PreferredY", -kMaxWindowPlace, kMaxWindowPlace))
        preferredY = *v;
    if (SettingsReadInt("CustomCursors", flag)) customCursors_ = flag != 0;
    SettingsReadBool("WaitForVSync", waitForVSync);
    if (SettingsReadInt("InProgress", flag)) lastShutdownOrderly_ = flag == 0;
    // Marks the run as in progress until SaveSettings: a crash leaves it set. Written to
    // disk at the end of Init, so that a start that fails leaves no mark (and no file).
    if (!screenSaverMode) SettingsWriteInt("InProgress", 1);
}

void ZurerEzaBase::SaveSettings() {
    if (registryKey.empty()) return;
    SettingsWriteInt("MusicVolume", int32_t(musicVolume * 100.0));
    SettingsWriteInt("SfxVolume", int32_t(sfxVolume * 100.0));
    SettingsWriteInt("Muted", muteCount_ - autoMuteCount_ > 0 ? 1 : 0);
    SettingsWriteInt("ScreenMode", isWindowed ? 0 : 1);
    SettingsWriteInt("PreferredX", preferredX);
    SettingsWriteInt("PreferredY", preferredY);
    SettingsWriteInt("CustomCursors", customCursors_ ? 1 : 0);
    SettingsWriteInt("InProgress", 0);
    SettingsWriteBool("WaitForVSync", waitForVSync);
    // A failed save is no reason to interrupt the player (it also happens on the way
    // out); it is only noted for whoever watches the output, once: a file left alone was
    // named when it was loaded.
    if (!FlushSettings() && !settings_.FileLeftAlone())
        std::fprintf(stderr, "%s: cannot save the settings\n", title.c_str());
}

bool ZurerEzaBase::FlushSettings() {
    // A playback never changes the player's own settings.
    if (playingDemo || !settings_.HasFile()) return true;
    return settings_.Flush();
}

void ZurerEzaBase::SetArguments(std::vector<std::string> arguments) {
    arguments_ = std::move(arguments);
}

void ZurerEzaBase::ReadCommandLine() {
    commandLineParsed_ = true;
    // Each argument as the system passed it: the name up to the first "=", the value all
    // the rest ("=" and quotes included).
    for (const std::string& argument : arguments_) {
        const size_t equals = argument.find('=');
        if (equals == std::string::npos) {
            ApplyCommandLineOption(argument, "");
        } else {
            ApplyCommandLineOption(argument.substr(0, equals), argument.substr(equals + 1));
        }
    }
}

void ZurerEzaBase::ParseCommandLine(const std::string& text) {
    commandLineParsed_ = true;
    std::string name;
    std::string value;
    bool inQuotes = false;
    bool afterEquals = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        bool tokenEnds = false;
        if (ch == '"') {
            inQuotes = !inQuotes;
            tokenEnds = !inQuotes;
        } else if (ch == '=') {
            afterEquals = true;
        } else if (ch == ' ' && !inQuotes) {
            tokenEnds = true;
        } else {
            (afterEquals ? value : name) += ch;
        }
        if ((tokenEnds || i + 1 == text.size()) && !name.empty()) {
            ApplyCommandLineOption(name, value);
            name.clear();
            value.clear();
            afterEquals = false;
        }
    }
}

namespace {

// The number after "=" (0 when there is none); nothing when the value is not a number.
std::optional<int> OptionNumber(const std::string& value) {
    if (value.empty()) return 0;
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(value.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || number < INT32_MIN || number > INT32_MAX) return std::nullopt;
    return int(number);
}

} // namespace

std::string ZurerEzaBase::InAppDataFolder(const std::string& path) const {
    return IsAbsolutePath(path) ? path : appDataFolder_ + path;
}

void ZurerEzaBase::ApplyCommandLineOption(const std::string& name, const std::string& value) {
    if (name == "-play" || name == "-record") {
        playingDemo = name == "-play";
        recordingDemo = !playingDemo;
    } else if (name == "-demofile") {
        demoFileName = InAppDataFolder(value);
        demo_.keepNumbered = 0;
    } else if (name == "-recnum") {
        const std::optional<int> keep = OptionNumber(value);
        if (!keep) RefuseCommandLine(name + "=" + value + " (not a number)");
        // Only counted here: the number is taken, and the oldest file deleted, once the
        // start is known to be good and this is the copy that runs (StartDemoRecording,
        // SaveDemo); a refused or handed-over start leaves every recording as it was.
        demo_.keepNumbered = *keep <= 0 ? 5 : *keep;
        recordingDemo = true;
        playingDemo = false;
    } else if (name == "-playnum") {
        const std::optional<int> back = OptionNumber(value);
        if (!back) RefuseCommandLine(name + "=" + value + " (not a number)");
        demoFileName = NewestRecordingName(demoPrefix, *back <= 1 ? 1 : *back, appDataFolder_);
        demo_.keepNumbered = 0;
        playingDemo = true;
        recordingDemo = false;
    } else if (name == "--fast-forward") {
        // Ours: a playback that runs to its end at once, as the M key makes it, and ends
        // the program there (a recording cut short has no end of its own).
        demo_.runToEnd = true;
        demo_.endWithTheRecording = true;
    } else if (name == "-screensaver") {
        screenSaverMode = true;
    } else if (name == "--diagnostics") {
        SetDiagnosticsWanted(true);
    } else if (name == "-crash" && CrashReporterInstalled()) {
        // The report goes where a real crash's would, so that folder is made now.
        SetCrashReportFolder(AppDataFolder(fullCompanyName, productName));
        CrashOnPurpose();
    } else if (name == "-changedir") {
        changeDirTarget = value;
    } else if (name == "--help") {
        std::fputs(CommandLineHelp().c_str(), stdout);
        ExitImmediately(0);
    } else if (name == "--version") {
        std::printf("%s %s\n", productName.c_str(), productVersion.c_str());
        ExitImmediately(0);
    } else {
        RefuseCommandLine(name);
    }
}

void ZurerEzaBase::RefuseCommandLine(const std::string& what) {
    ShowError(GetString("INVALID_COMMANDLINE_PARAM", "Invalid command line parameter: ") + what);
    const std::string help = CommandLineHelp();
    std::fprintf(stderr, "%s\n", help.substr(0, help.find('\n')).c_str());
    // Not the system's "success": scripts that start us must see the mistake.
    ExitImmediately(kExitBadCommandLine);
}

std::string ZurerEzaBase::CommandLineHelp() const {
    std::string text = "usage: " + ProgramName() + " [option ...]\n" + productName + " " +
                       productVersion + "\n\noptions:\n";
    text += "  -record              record this run into the demo file\n"
            "  -play                play the demo file back\n"
            "  -demofile=PATH       the demo file (default: " +
            demoPrefix +
            ".dmo in the application-data folder;\n"
            "                       a relative PATH is taken inside that folder)\n"
            "  -recnum=N            record into the next numbered demo file, keeping N (5)\n"
            "  -playnum=N           play the N-th newest numbered demo file (1)\n"
            "  --fast-forward       with -play: run to the end at full speed, muted (as M),\n"
            "                       and end there\n"
            "  -screensaver         run as a screensaver\n"
            "  -changedir=PATH      change to PATH before reading the game data\n"
            "  --diagnostics        print how the run went on standard error (display\n"
            "                       sizes, loading time, statistics at the end; also\n"
            "                       when the environment sets ZUBBOS_DIAGNOSTICS=1)\n";
    // Only where the program installed the reporter: without it a crash writes nothing.
    if (CrashReporterInstalled())
        text += "  -crash               crash at once (writes crash.txt, as a real crash does)\n";
    text += "  --help               show this text and end\n"
            "  --version            show the version and end\n";
    return text;
}

} // namespace Quilo
