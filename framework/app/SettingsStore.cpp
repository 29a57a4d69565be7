#include "framework/app/SettingsStore.h"

#include "files/AtomicFile.h"
#include "platform/FileReplace.h"
#include "platform/PrivateFolders.h"
#include "platform/RegularFile.h"
#include "platform/SystemSettings.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>

namespace Quilo {
namespace {

// Settings files stay small; anything larger is not ours, and we make none larger.
constexpr size_t kMaxFileBytes = 1 << 20;

// A save takes a moment; a temporary file this old was left by a save that never ended
// (another program's save in progress may own a younger one).
constexpr std::chrono::minutes kSaveGoneAfter{5};

std::optional<int32_t> ParseInt(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return int32_t(value);
}

// A fresh account may have no configuration folder yet: it and any missing parents are
// made private to the user.
bool CreateParentFolders(const std::string& filePath) {
    const size_t slash = filePath.rfind('/');
    return slash == std::string::npos || slash == 0 ||
           MakePrivateFolders(filePath.substr(0, slash));
}

// The bytes an entry takes in the file ("name=t:text\n"); none for a string that is not
// written (see Flush).
size_t LineBytes(const std::string& name, const SettingValue& value) {
    size_t textBytes = 1;
    if (const auto* number = std::get_if<int32_t>(&value)) {
        textBytes = std::to_string(*number).size();
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        if (text->find('\n') != std::string::npos) return 0;
        textBytes = text->size();
    }
    return name.size() + 3 + textBytes + 1;
}

namespace fs = std::filesystem;

// Where Flush writes: the file itself or, when it is a symbolic link, what the link (or
// chain of links) leads to, so that the link stays the user's. "" with `why` when that
// is not a regular file.
std::string WriteTarget(const std::string& filePath, std::string& why) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(filePath, error))) {
        // A FIFO, a device or a folder in the settings' place is the user's, not a file
        // of ours to replace.
        const fs::file_status status = fs::status(filePath, error);
        if (!fs::exists(status) || fs::is_regular_file(status)) return filePath;
        why = "it is not a regular file";
        return "";
    }
    const fs::path target = fs::weakly_canonical(filePath, error);
    if (error) {
        why = error.message();
        return "";
    }
    const fs::file_status status = fs::status(target, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        why = "it links to " + target.string() + ", which is not a regular file";
        return "";
    }
    return target.string();
}

} // namespace

std::string SettingsStore::DefaultPathFor(const std::string& registryKey) {
    if (registryKey.empty()) return {};
    if (std::string system = SystemSettingsLocation(registryKey); !system.empty()) return system;
    const std::string folder = XdgBaseFolder("XDG_CONFIG_HOME", "/.config");
    if (folder.empty()) return {};
    // "Company\\Product" becomes "Company.Product.ini": one file, no folders to create.
    std::string fileName;
    for (char ch : registryKey) {
        if (ch == '\\' || ch == '/') {
            if (!fileName.empty() && fileName.back() != '.') fileName += '.';
        } else if (ch != '.' || !fileName.empty()) {
            fileName += ch;
        }
    }
    if (!fileName.empty() && fileName.back() == '.') fileName.pop_back();
    if (fileName.empty()) return {};
    return folder + "/" + fileName + ".ini";
}

bool SettingsStore::Load() {
    if (filePath_.empty()) return false;
    if (IsSystemSettingsLocation(filePath_)) {
        const bool loaded = LoadSystemSettings(filePath_, values_);
        fileBytes_ = 0;
        for (const auto& [name, value] : values_)
            fileBytes_ += LineBytes(name, value);
        return loaded;
    }
    // What is there but not read stays as it is: writing our values over it would lose
    // whatever it held.
    const auto leaveAlone = [this](const char* why) {
        std::fprintf(stderr,
                     "The settings file %s is not read (%s); it is left as it is and the "
                     "settings are not saved.\n",
                     filePath_.c_str(), why);
        fileLeftAlone_ = true;
        return false;
    };
    std::FILE* file = OpenRegularFile(filePath_);
    if (file == nullptr) {
        if (errno == ENOENT) return false;
        return leaveAlone(errno == EINVAL ? "it is not a regular file" : std::strerror(errno));
    }
    std::string content(kMaxFileBytes + 1, '\0');
    content.resize(std::fread(content.data(), 1, content.size(), file));
    const bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed) return leaveAlone("it could not be read to its end");
    if (content.size() > kMaxFileBytes) return leaveAlone("it is larger than 1 MB");
    std::istringstream in(content);
    std::string line;
    while (std::getline(in, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0 || line.size() < equals + 3 ||
            line[equals + 2] != ':') {
            continue;
        }
        const std::string name = line.substr(0, equals);
        const char type = line[equals + 1];
        std::string text = line.substr(equals + 3);
        // Never refused: the entries take no more than the file they came from.
        if (type == 'i') {
            if (const auto value = ParseInt(text)) Write(name, *value);
        } else if (type == 'b' && (text == "0" || text == "1")) {
            Write(name, text == "1");
        } else if (type == 's') {
            Write(name, std::move(text));
        }
    }
    return true;
}

bool SettingsStore::Write(const std::string& name, Value value) {
    const auto held = values_.find(name);
    const size_t before = held == values_.end() ? 0 : LineBytes(name, held->second);
    const size_t after = fileBytes_ - before + LineBytes(name, value);
    if (after > kMaxFileBytes) {
        std::fprintf(stderr,
                     "The setting %.200s is not kept: the settings file would grow past 1 MB "
                     "(%zu bytes), more than is read back.\n",
                     name.c_str(), after);
        return false;
    }
    fileBytes_ = after;
    values_[name] = std::move(value);
    return true;
}

void SettingsStore::Erase(const std::string& name) {
    const auto held = values_.find(name);
    if (held == values_.end()) return;
    fileBytes_ -= LineBytes(name, held->second);
    values_.erase(held);
}

bool SettingsStore::Flush() const {
    if (filePath_.empty()) return false;
    if (IsSystemSettingsLocation(filePath_)) return SaveSystemSettings(filePath_, values_);
    // Load has said why once.
    if (fileLeftAlone_) return false;
    std::ostringstream out;
    for (const auto& [name, value] : values_) {
        if (const auto* number = std::get_if<int32_t>(&value)) {
            out << name << "=i:" << *number << '\n';
        } else if (const auto* flag = std::get_if<bool>(&value)) {
            out << name << "=b:" << (*flag ? 1 : 0) << '\n';
        } else {
            const std::string& text = std::get<std::string>(value);
            // A line break would split the entry; such a string is not stored.
            if (text.find('\n') == std::string::npos) out << name << "=s:" << text << '\n';
        }
    }
    std::string why;
    const std::string target = WriteTarget(filePath_, why);
    if (target.empty()) {
        std::fprintf(stderr, "Not writing the settings file %s: %s\n", filePath_.c_str(),
                     why.c_str());
        return false;
    }
    if (!CreateParentFolders(target)) return false;
    AtomicFile file(target);
    if (!file.Stream()) return false;
    const std::string content = out.str();
    return std::fwrite(content.data(), 1, content.size(), file.Stream()) == content.size() &&
           file.Commit();
}

void SettingsStore::RemoveStaleTemporaryFiles() const {
    if (filePath_.empty()) return;
    RemoveStaleTemporaries(filePath_, kSaveGoneAfter);
    std::string why;
    if (const std::string target = WriteTarget(filePath_, why);
        !target.empty() && target != filePath_) {
        RemoveStaleTemporaries(target, kSaveGoneAfter);
    }
}

std::optional<int32_t> SettingsStore::ReadInt(const std::string& name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    if (const auto* number = std::get_if<int32_t>(&found->second)) return *number;
    return std::nullopt;
}

std::optional<bool> SettingsStore::ReadBool(const std::string& name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    if (const auto* flag = std::get_if<bool>(&found->second)) return *flag;
    if (const auto* number = std::get_if<int32_t>(&found->second)) return *number != 0;
    return std::nullopt;
}

std::optional<std::string> SettingsStore::ReadString(const std::string& name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&found->second)) return *text;
    return std::nullopt;
}

} // namespace Quilo
