// ZurerEzaBase: the settings it keeps and the command line.
#include "framework/ZurerEzaBase.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace Quilo {

// Takes the settings key from the string table when one is given, and reads nothing without a key.
// Each stored value replaces the current field only when it is present, so missing entries keep
// their defaults.
void ZurerEzaBase::LoadSettings() {
    settingsRead_ = true;
    if (const auto key = strings_.find("RegistryKey"); key != strings_.end()) {
        registryKey = key->second;
    }
    if (registryKey.empty()) return;
    if (!settings_.HasFile()) settings_ = SettingsStore(SettingsStore::DefaultPathFor(registryKey));
    settings_.Load();
    // Volumes are stored as whole percentages, so a stored 75 becomes 0.75.
    if (const auto v = settings_.ReadInt("MusicVolume")) musicVolume = *v / 100.0;
    if (const auto v = settings_.ReadInt("SfxVolume")) sfxVolume = *v / 100.0;
    // A negative stored count is clamped to 0.
    if (const auto v = settings_.ReadInt("Muted")) muteCount_ = std::max(*v, 0);
    // 0 means windowed and any other value means full screen, which mirrors the 0/1 written by
    // SaveSettings.
    if (const auto v = settings_.ReadInt("ScreenMode")) isWindowed = *v == 0;
    if (const auto v = settings_.ReadInt("PreferredX")) preferredX = *v;
    if (const auto v = settings_.ReadInt("PreferredY")) preferredY = *v;
    if (const auto v = settings_.ReadInt("CustomCursors")) customCursors_ = *v != 0;
    if (const auto v = settings_.ReadBool("WaitForVSync")) waitForVSync = *v;
    // The marker is read before it is overwritten below. It is orderly only if the last run stored
    // 0, and when the entry is missing the field keeps its value.
    if (const auto v = settings_.ReadInt("InProgress")) lastShutdownOrderly_ = *v == 0;
    // Marks the run as in progress until SaveSettings: a crash leaves it set.
    settings_.WriteInt("InProgress", 1);
    // Flushed at once so that the in-progress marker is on disk before the run goes on.
    settings_.Flush();
}

// Without a key nothing is written, matching LoadSettings.
void ZurerEzaBase::SaveSettings() {
    if (registryKey.empty()) return;
    // The cast truncates, so 0.755 is stored as 75, not 76.
    settings_.WriteInt("MusicVolume", int32_t(musicVolume * 100.0));
    settings_.WriteInt("SfxVolume", int32_t(sfxVolume * 100.0));
    // Only mutes beyond the automatic ones persist. With 2 mutes of which 1 is automatic, 1 is
    // stored; with 1 of 1, 0 is stored.
    settings_.WriteInt("Muted", muteCount_ - autoMuteCount_ > 0 ? 1 : 0);
    settings_.WriteInt("ScreenMode", isWindowed ? 0 : 1);
    settings_.WriteInt("PreferredX", preferredX);
    settings_.WriteInt("PreferredY", preferredY);
    settings_.WriteInt("CustomCursors", customCursors_ ? 1 : 0);
    // Clearing the marker is what makes the next LoadSettings see an orderly shutdown.
    settings_.WriteInt("InProgress", 0);
    settings_.WriteBool("WaitForVSync", waitForVSync);
    // A failed save is no reason to interrupt the player (it also happens on the way
    // out); it is only noted for whoever watches the output.
    if (!settings_.Flush() && settings_.HasFile())
        std::fprintf(stderr, "%s: cannot save the settings\n", title.c_str());
}

// Rebuilds one command-line string from the process's own argument list and hands it to
// ParseCommandLine.
void ZurerEzaBase::ReadCommandLine() {
    commandLineParsed_ = true;
    // The OS keeps our arguments NUL-separated; the first is the program itself.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t programEnd = raw.find('\0');
    // With nothing read there is no program name either, and nothing is parsed.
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
        // A trailing NUL after the last argument puts start at raw.size(), which ends the loop.
        start = end + 1;
    }
    if (!text.empty()) ParseCommandLine(text);
}

// Splits on unquoted blanks into name=value pairs and applies each pair as soon as its token ends.
// For example, "\"-changedir=/tmp/a b\"" gives the name -changedir and the value /tmp/a b.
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
            // A closing quote ends the token, so a quoted argument is applied without waiting for
            // a blank.
            inQuotes = !inQuotes;
            tokenEnds = !inQuotes;
        } else if (ch == '=') {
            afterEquals = true;
        } else if (ch == ' ' && !inQuotes) {
            tokenEnds = true;
        } else {
            (afterEquals ? value : name) += ch;
        }
        // The last character also ends a token, so a final option without a trailing blank is
        // still applied. Tokens with an empty name are skipped.
        if ((tokenEnds || i + 1 == text.size()) && !name.empty()) {
            ApplyCommandLineOption(name, value);
            name.clear();
            value.clear();
            afterEquals = false;
        }
    }
}

// -changedir is the only option accepted. Any other name, with or without a value, reports an
// error and ends the program.
void ZurerEzaBase::ApplyCommandLineOption(const std::string& name, const std::string& value) {
    if (name == "-changedir") {
        changeDirTarget = value;
        return;
    }
    ShowError(GetString("INVALID_COMMANDLINE_PARAM", "Invalid command line parameter: ") + name);
    ExitImmediately(0);
}

} // namespace Quilo
