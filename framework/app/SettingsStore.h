// SettingsStore: the per-user store of named integer, boolean and string values that
// the application keeps its settings in. A store is a map held in memory, optionally
// backed by a text file ("name=type:value" lines) that Load() reads (a regular file only:
// anything else fails at once) and Flush() writes atomically (files/AtomicFile.h), making
// missing folders on its path with mode 0700. Names may contain backslashes (sub-keys);
// they are kept as they are. Unreadable or malformed lines are skipped, and a failed
// write leaves the previous file in place and returns false. Where the system has a settings
// store of its own (the registry on Windows, platform/SystemSettings.h), the default place
// is there instead of a file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace Quilo {

class SettingsStore {
  public:
    // A store living only in memory.
    SettingsStore() = default;
    // A store backed by `filePath` (nothing is read until Load).
    explicit SettingsStore(std::string filePath) : filePath_(std::move(filePath)) {}

    // The file for a registry-style key such as "Company\\Product", under the user's
    // configuration folder (on Windows the key in the registry, platform/SystemSettings.h);
    // empty when no home folder is known or the key is empty.
    static std::string DefaultPathFor(const std::string& registryKey);

    bool HasFile() const { return !filePath_.empty(); }
    bool Load();
    bool Flush() const;
    // Removes the temporary files a killed Flush left beside the file (and beside its
    // target when it is a link). Only for the one copy of the program that owns the file.
    void RemoveStaleTemporaryFiles() const;

    std::optional<int32_t> ReadInt(const std::string& name) const;
    std::optional<bool> ReadBool(const std::string& name) const;
    std::optional<std::string> ReadString(const std::string& name) const;
    void WriteInt(const std::string& name, int32_t value) { values_[name] = value; }
    void WriteBool(const std::string& name, bool value) { values_[name] = value; }
    void WriteString(const std::string& name, std::string value) {
        values_[name] = std::move(value);
    }
    void Erase(const std::string& name) { values_.erase(name); }

  private:
    using Value = std::variant<int32_t, bool, std::string>;
    std::string filePath_;
    std::map<std::string, Value> values_;
};

} // namespace Quilo
