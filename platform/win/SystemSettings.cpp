/*
 * Keeps a flat map of settings in a registry key below HKEY_CURRENT_USER\Software. A location is
 * that full key path as text, and each map name is a value name with any sub-keys before it,
 * separated by backslashes. LoadSystemSettings reads the key and all its sub-keys recursively.
 * SaveSystemSettings writes every entry, creating sub-keys as needed, then reloads the key and
 * deletes values the map no longer holds. Bools and int32_t both become REG_DWORD, so a saved bool
 * loads back as an int32_t.
 */
#include "platform/SystemSettings.h"

#include "platform/win/WideText_internal.h"

#include <cstring>
#include <vector>
#include <windows.h>

namespace Quilo {
namespace {

// Every location is this prefix plus the caller's key; sizeof counts the terminating zero, hence
// the -1 wherever its length is meant.
constexpr char kRoot[] = "HKEY_CURRENT_USER\\Software\\";

// The key below HKEY_CURRENT_USER of a location.
std::wstring SubKey(const std::string& location) {
    // Drops the prefix but keeps Software: "HKEY_CURRENT_USER\\Software\\A\\B" gives
    // L"Software\\A\\B".
    return detail::Widen("Software\\" + location.substr(sizeof kRoot - 1));
}

struct Key {
    HKEY handle = nullptr;
    ~Key() {
        if (handle) RegCloseKey(handle);
    }
};

// Every value of `key` and its sub-keys, named "sub\\name" below `prefix`.
void ReadKey(HKEY key, const std::string& prefix, std::map<std::string, SettingValue>& values) {
    for (DWORD index = 0;; ++index) {
        wchar_t name[16384];
        DWORD nameLength = 16384;
        DWORD type = 0;
        DWORD size = 0;
        // The first call passes no buffer and only learns the data size; a failure here means no
        // value is left at this index.
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS)
            break;
        std::vector<BYTE> data(size + sizeof(wchar_t));
        // The first call overwrote nameLength with the name's length, so it is reset to the buffer
        // size before asking again.
        nameLength = 16384;
        // A value that changed or vanished between the two calls is skipped rather than ending the
        // walk.
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data.data(), &size) !=
            ERROR_SUCCESS)
            continue;
        const std::string valueName = prefix + detail::Narrow(std::wstring(name, nameLength));
        // Only four-byte DWORDs and REG_SZ strings are read; values of any other type stay out of
        // the map.
        if (type == REG_DWORD && size == sizeof(DWORD)) {
            DWORD number = 0;
            std::memcpy(&number, data.data(), sizeof number);
            values[valueName] = int32_t(number);
        } else if (type == REG_SZ) {
            std::wstring text(reinterpret_cast<const wchar_t*>(data.data()),
                              size / sizeof(wchar_t));
            // The stored size usually counts the terminating zero, so trailing zeros are trimmed
            // and "abc" comes back as three characters.
            while (!text.empty() && text.back() == L'\0')
                text.pop_back();
            values[valueName] = detail::Narrow(text);
        }
    }
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = 256;
        if (RegEnumKeyExW(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        Key child;
        // A sub-key that cannot be opened is skipped and its siblings are still read; value v in
        // sub-key A\B is named "A\\B\\v".
        if (RegOpenKeyExW(key, name, 0, KEY_READ, &child.handle) == ERROR_SUCCESS)
            ReadKey(child.handle, prefix + detail::Narrow(std::wstring(name, nameLength)) + "\\",
                    values);
    }
}

} // namespace

std::string SystemSettingsLocation(const std::string& registryKey) {
    // An empty registry key means no system location: "" is returned, which
    // IsSystemSettingsLocation rejects.
    return registryKey.empty() ? "" : kRoot + registryKey;
}

bool IsSystemSettingsLocation(const std::string& location) {
    return location.rfind(kRoot, 0) == 0 && location.size() > sizeof kRoot - 1;
}

bool LoadSystemSettings(const std::string& location, std::map<std::string, SettingValue>& values) {
    Key key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SubKey(location).c_str(), 0, KEY_READ, &key.handle) !=
        ERROR_SUCCESS)
        return false;
    // Reading into a local map leaves the caller's map untouched on failure and replaces it whole
    // on success.
    std::map<std::string, SettingValue> read;
    ReadKey(key.handle, "", read);
    values = std::move(read);
    return true;
}

bool SaveSystemSettings(const std::string& location,
                        const std::map<std::string, SettingValue>& values) {
    const std::wstring root = SubKey(location);
    bool ok = true;
    for (const auto& [name, value] : values) {
        // The last backslash splits sub-key from value name: "Audio\\Music\\level" writes value
        // level in sub-key Audio\Music below the root.
        const size_t slash = name.rfind('\\');
        const std::wstring subKey =
            slash == std::string::npos ? root : root + L"\\" + detail::Widen(name.substr(0, slash));
        const std::wstring valueName =
            detail::Widen(slash == std::string::npos ? name : name.substr(slash + 1));
        Key key;
        // A sub-key that cannot be opened or made marks the save failed, and the remaining values
        // are still written.
        if (RegCreateKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key.handle, nullptr) != ERROR_SUCCESS) {
            ok = false;
            continue;
        }
        LSTATUS status = ERROR_SUCCESS;
        if (const auto* text = std::get_if<std::string>(&value)) {
            const std::wstring wide = detail::Widen(*text);
            status = RegSetValueExW(key.handle, valueName.c_str(), 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(wide.c_str()),
                                    DWORD((wide.size() + 1) * sizeof(wchar_t)));
        } else {
            const DWORD number = std::holds_alternative<bool>(value)
                                     ? DWORD(std::get<bool>(value))
                                     : DWORD(std::get<int32_t>(value));
            status = RegSetValueExW(key.handle, valueName.c_str(), 0, REG_DWORD,
                                    reinterpret_cast<const BYTE*>(&number), sizeof number);
        }
        ok = ok && status == ERROR_SUCCESS;
    }
    // Values the store no longer holds go, so the key says what the store says.
    std::map<std::string, SettingValue> stored;
    // Deletions do not affect the returned result, and sub-keys left empty are kept.
    if (LoadSystemSettings(location, stored)) {
        for (const auto& entry : stored) {
            const std::string& name = entry.first;
            if (values.count(name)) continue;
            const size_t slash = name.rfind('\\');
            const std::wstring subKey = slash == std::string::npos
                                            ? root
                                            : root + L"\\" + detail::Widen(name.substr(0, slash));
            RegDeleteKeyValueW(
                HKEY_CURRENT_USER, subKey.c_str(),
                detail::Widen(slash == std::string::npos ? name : name.substr(slash + 1)).c_str());
        }
    }
    RegFlushKey(HKEY_CURRENT_USER);
    return ok;
}

} // namespace Quilo
