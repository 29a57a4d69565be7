// SystemSettings: the system's own per-user store of named settings, where it has one: the
// registry on Windows, under HKEY_CURRENT_USER\Software\<registry key>. Elsewhere there is
// none and framework/app/SettingsStore.h keeps its values in a file.
//
// Values keep their types: an integer or a boolean is a DWORD (a boolean 0 or 1), a string
// is a REG_SZ in UTF-16; names with backslashes are values of sub-keys. Loading reads what
// is there and skips values of other types; saving writes every value and removes the ones
// no longer held, so that the key holds exactly the store. Each value is replaced in one
// step; a save cut short leaves every value either old or new.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace Quilo {

using SettingValue = std::variant<int32_t, bool, std::string>;

// Where the settings of `registryKey` ("Company\\Product") live in the system's store
// ("HKEY_CURRENT_USER\\Software\\Company\\Product"), or "" when the system has no store.
std::string SystemSettingsLocation(const std::string& registryKey);

// Whether `location` names a place in the system's store (rather than a file).
bool IsSystemSettingsLocation(const std::string& location);

// False when the key does not exist or cannot be read (nothing is changed then).
bool LoadSystemSettings(const std::string& location, std::map<std::string, SettingValue>& values);
bool SaveSystemSettings(const std::string& location,
                        const std::map<std::string, SettingValue>& values);

} // namespace Quilo
