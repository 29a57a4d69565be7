// ZurerEzaBase: the settings it keeps and the command line.
#include "framework/app/ZurerEzaBase.h"

#include "framework/crash/CrashReporter.h"
#include "framework/demo/DemoCommand.h"
#include "framework/demo/DemoFileNames.h"
#include "framework/demo/DemoPlayer.h"
#include "framework/demo/DemoRecorder.h"
#include "platform/ProgramName.h"
#include "platform/SingleInstance.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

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

bool ZurerEzaBase::SettingsWrite(const std::function<void(SettingsStore&)>& write) {
    if (registryKey.empty()) return false;
    if (playingDemo) {
        const auto recorded = TakeDemoSettingsResult(DemoCommandId::SettingsWrite);
        return recorded && recorded->ok;
    }
    write(settings_);
    if (DemoRecorder* recorder = Recorder()) recorder->SettingsWrite(updateCount, true);
    return true;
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
    return SettingsWrite([&](SettingsStore& store) { store.WriteInt(name, value); });
}

bool ZurerEzaBase::SettingsWriteBool(const std::string& name, bool value) {
    return SettingsWrite([&](SettingsStore& store) { store.WriteBool(name, value); });
}

bool ZurerEzaBase::SettingsWriteString(const std::string& name, const std::string& value) {
    return SettingsWrite([&](SettingsStore& store) { store.WriteString(name, value); });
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
    settings_.Load();
    int32_t v = 0;
    if (SettingsReadInt("MusicVolume", v)) musicVolume = v / 100.0;
    if (SettingsReadInt("SfxVolume", v)) sfxVolume = v / 100.0;
    if (SettingsReadInt("Muted", v)) muteCount_ = std::max(v, 0);
    if (SettingsReadInt("ScreenMode", v)) isWindowed = v == 0;
    if (SettingsReadInt("PreferredX", v)) preferredX = v;
    if (SettingsReadInt("PreferredY", v)) preferredY = v;
    if (SettingsReadInt("CustomCursors", v)) customCursors_ = v != 0;
    SettingsReadBool("WaitForVSync", waitForVSync);
    if (SettingsReadInt("InProgress", v)) lastShutdownOrderly_ = v == 0;
    // Marks the run as in progress until SaveSettings: a crash leaves it set.
    // A later copy of the game must not mark the running copy's settings.
    const bool laterCopy = instanceLock_ && !instanceLock_->IsFirst();
    if (!screenSaverMode && !laterCopy) {
        SettingsWriteInt("InProgress", 1);
        FlushSettings();
    }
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
    // out); it is only noted for whoever watches the output.
    if (!FlushSettings()) std::fprintf(stderr, "%s: cannot save the settings\n", title.c_str());
}

bool ZurerEzaBase::FlushSettings() {
    // A playback never changes the player's own settings.
    if (playingDemo || !settings_.HasFile()) return true;
    return settings_.Flush();
}

void ZurerEzaBase::ReadCommandLine() {
    commandLineParsed_ = true;
    // The OS keeps our arguments NUL-separated; the first is the program itself.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t programEnd = raw.find('\0');
    if (programEnd == std::string::npos) return;
    std::string text;
    size_t start = programEnd + 1;
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        const std::string argument = raw.substr(start, end - start);
        if (!text.empty()) text += ' ';
        // Arguments with blanks are quoted so that the parser keeps them whole.
        if (argument.find(' ') != std::string::npos) {
            text += '"' + argument + '"';
        } else {
            text += argument;
        }
        start = end + 1;
    }
    if (!text.empty()) ParseCommandLine(text);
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
    } else if (name == "-recnum") {
        const std::optional<int> keep = OptionNumber(value);
        if (!keep) RefuseCommandLine(name + "=" + value + " (not a number)");
        demoFileName = NextRecordingName(demoPrefix, *keep <= 0 ? 5 : *keep, appDataFolder_);
        recordingDemo = true;
        playingDemo = false;
    } else if (name == "-playnum") {
        const std::optional<int> back = OptionNumber(value);
        if (!back) RefuseCommandLine(name + "=" + value + " (not a number)");
        demoFileName = NewestRecordingName(demoPrefix, *back <= 1 ? 1 : *back, appDataFolder_);
        playingDemo = true;
        recordingDemo = false;
    } else if (name == "--fast-forward") {
        // Ours: a playback that runs to its end at once, as the M key makes it.
        demo_.runToEnd = true;
    } else if (name == "-screensaver") {
        screenSaverMode = true;
    } else if (name == "-crash") {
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
            "  --fast-forward       with -play: run to the end at full speed, muted (as M)\n"
            "  -screensaver         run as a screensaver\n"
            "  -changedir=PATH      change to PATH before reading the game data\n"
            "  -crash               crash at once (writes crash.txt, as a real crash does)\n"
            "  --help               show this text and end\n"
            "  --version            show the version and end\n";
    return text;
}

} // namespace Quilo
