// POSIX systems have no settings store of their own: the settings are a file.
#include "platform/SystemSettings.h"

namespace Quilo {

std::string SystemSettingsLocation(const std::string&) {
    return "";
}

bool IsSystemSettingsLocation(const std::string&) {
    return false;
}

bool LoadSystemSettings(const std::string&, std::map<std::string, SettingValue>&) {
    return false;
}

bool SaveSystemSettings(const std::string&, const std::map<std::string, SettingValue>&) {
    return false;
}

} // namespace Quilo
