// SettingsStore: the per-user store of named integer, boolean and string values that
// the application keeps its settings in. A store is a map held in memory, optionally
// backed by a text file ("name=type:value" lines) that Load() reads and Flush() writes
// atomically (files/AtomicFile.h), making missing folders on its path with mode 0700.
// Names may contain backslashes (sub-keys); they are kept as they are. Unreadable or
// malformed lines are skipped, and a failed write leaves the previous file in place and
// returns false. Where the system has a settings store of its own (the registry on
// Windows, platform/SystemSettings.h), the default place is there instead of a file.
//
// The file is the user's: one that is there but cannot be read (not a regular file, larger
// than the store reads, unreadable) is said once on standard error and never written over,
// and a value that would make the file larger than Load reads back is refused (false, and
// a line on standard error), leaving the store as it was.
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

    // True for a store backed by a file (or a registry key).
    bool HasFile() const { return !filePath_.empty(); }
    // Adds the file's values to those in memory; false when there is no file (Flush then
    // makes one) or it was not read: not a regular file, unreadable, or larger than a
    // settings file can be (then FileLeftAlone).
    bool Load();
    // Writes every value to the file, replacing it in one step; false (the old file kept)
    // when the store has no file or writing fails.
    bool Flush() const;
    // Whether Load found a file it would not read: Flush then leaves it as it is.
    bool FileLeftAlone() const { return fileLeftAlone_; }
    // Removes the temporary files a killed Flush left beside the file (and beside its
    // target when it is a link): only names our saves make, and only once stale
    // (platform/FileReplace.h). Only for the one copy of the program that owns the file.
    void RemoveStaleTemporaryFiles() const;

    // The value, or nothing when the name is missing or holds another type (a switch reads
    // an integer as "not 0").
    std::optional<int32_t> ReadInt(const std::string& name) const;
    std::optional<bool> ReadBool(const std::string& name) const;
    std::optional<std::string> ReadString(const std::string& name) const;

    // Sets the value in memory (replacing one of any type); Flush writes it. False, keeping
    // the value before, when the file would grow larger than Load reads back.
    bool WriteInt(const std::string& name, int32_t value) { return Write(name, value); }
    bool WriteBool(const std::string& name, bool value) { return Write(name, value); }
    bool WriteString(const std::string& name, std::string value) {
        return Write(name, std::move(value));
    }

    // Forgets the value; Flush writes the store without it.
    void Erase(const std::string& name);

  private:
    using Value = std::variant<int32_t, bool, std::string>;
    bool Write(const std::string& name, Value value);
    std::string filePath_;
    std::map<std::string, Value> values_;
    // What values_ takes in the file, kept with every change.
    size_t fileBytes_ = 0;
    bool fileLeftAlone_ = false;
};

} // namespace Quilo
