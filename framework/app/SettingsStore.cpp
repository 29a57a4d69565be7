#include "framework/app/SettingsStore.h"

#include "files/AtomicFile.h"
#include "platform/FileReplace.h"
#include "platform/PrivateFolders.h"
#include "platform/RegularFile.h"
#include "platform/SystemSettings.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>

namespace Quilo {
namespace {

// Settings files stay small; anything larger is not ours.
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

namespace fs = std::filesystem;

// Where Flush writes: the file itself or, when it is a symbolic link, what the link (or
// chain of links) leads to, so that the link stays the user's. "" with `why` when that
// is not a regular file.
std::string WriteTarget(const std::string& filePath, std::string& why) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(filePath, error))) return filePath;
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
    if (IsSystemSettingsLocation(filePath_)) return LoadSystemSettings(filePath_, values_);
    std::FILE* file = OpenRegularFile(filePath_);
    if (file == nullptr) return false;
    std::string content(kMaxFileBytes + 1, '\0');
    content.resize(std::fread(content.data(), 1, content.size(), file));
    std::fclose(file);
    if (content.size() > kMaxFileBytes) return false;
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
        const std::string text = line.substr(equals + 3);
        if (type == 'i') {
            if (const auto value = ParseInt(text)) values_[name] = *value;
        } else if (type == 'b' && (text == "0" || text == "1")) {
            values_[name] = text == "1";
        } else if (type == 's') {
            values_[name] = text;
        }
    }
    return true;
}

bool SettingsStore::Flush() const {
    if (filePath_.empty()) return false;
    if (IsSystemSettingsLocation(filePath_)) return SaveSystemSettings(filePath_, values_);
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
