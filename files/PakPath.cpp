#include "files/PakPath.h"

#include "platform/WorkingFolder.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace Quilo {

namespace {

constexpr bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

char Upper(char c) {
    return char(std::toupper(static_cast<unsigned char>(c)));
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return Upper(a) == Upper(b); });
}

// Whether the name starts at a root: a separator, or a drive letter ("C:\Game").
bool IsRooted(const std::string& name) {
    return (!name.empty() && IsSeparator(name[0])) || (name.size() > 1 && name[1] == ':');
}

// The name relative to the working directory when it is an absolute path inside it.
std::string WithoutWorkingDirectory(const std::string& name) {
    // Most names are relative: they need no look at the working folder.
    if (!IsRooted(name)) return name;
    // Read as UTF-8 (names come as UTF-8), and spelt with '/' as the name is compared.
    std::string cwd = ToDiskPath(WorkingFolder());
    while (!cwd.empty() && cwd.back() == '/')
        cwd.pop_back();
    if (cwd.empty()) return name;
    const std::string prefix = ToDiskPath(name);
    if (StartsWithIgnoringCase(prefix, cwd) && prefix.size() > cwd.size() &&
        prefix[cwd.size()] == '/')
        return name.substr(cwd.size() + 1);
    return name;
}

} // namespace

std::string CleanPakPath(const std::string& name) {
    const std::string relative = WithoutWorkingDirectory(name);
    const bool leadingSeparator = !relative.empty() && IsSeparator(relative.front());
    const bool trailingSeparator = relative.size() > 1 && IsSeparator(relative.back());

    std::vector<std::string> components;
    bool afterSeparator = leadingSeparator;
    size_t begin = 0;
    while (begin < relative.size()) {
        while (begin < relative.size() && IsSeparator(relative[begin]))
            ++begin;
        size_t end = begin;
        while (end < relative.size() && !IsSeparator(relative[end]))
            ++end;
        if (end == begin) break;
        std::string component = relative.substr(begin, end - begin);
        if (component == "..") {
            if (afterSeparator) {
                if (!components.empty()) components.pop_back();
            } else {
                components.push_back(std::move(component));
            }
        } else if (component != ".") {
            components.push_back(std::move(component));
        }
        afterSeparator = true;
        begin = end;
    }

    std::string clean = leadingSeparator ? "\\" : "";
    for (size_t i = 0; i < components.size(); ++i) {
        if (i > 0) clean += '\\';
        clean += components[i];
    }
    if (trailingSeparator && !components.empty()) clean += '\\';
    return clean;
}

std::string NormalizePakPath(const std::string& name) {
    std::string key = CleanPakPath(name);
    std::transform(key.begin(), key.end(), key.begin(), Upper);
    return key;
}

std::string ToDiskPath(const std::string& name) {
    std::string disk = name;
    std::replace(disk.begin(), disk.end(), '\\', '/');
    return disk;
}

} // namespace Quilo
