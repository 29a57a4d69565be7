/*
 * Finds the numbered demo files in a folder by reading its entries and keeping the names of the
 * form prefix, digits, ".dmo", with their numbers sorted ascending. NextRecordingName uses the
 * list to rotate recordings by deleting the oldest, and NewestRecordingName counts back from the
 * largest number. Both rescan the working folder on each call.
 */
#include "framework/DemoFileNames.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <dirent.h>
#include <memory>
#include <string_view>

namespace Quilo {
namespace {

constexpr std::string_view kDemoExtension = ".dmo";

// Lets unique_ptr close the directory on every return.
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Requires at least one character between the prefix and ".dmo", and the whole middle must parse
// as an int. "demo12.dmo" gives 12, while "demo12a.dmo" and out-of-range numbers are rejected.
// from_chars also accepts a leading minus sign.
bool ParseNumberedName(std::string_view name, std::string_view prefix, int& number) {
    if (name.size() <= prefix.size() + kDemoExtension.size()) return false;
    if (name.substr(0, prefix.size()) != prefix || !name.ends_with(kDemoExtension)) return false;
    const std::string_view digits =
        name.substr(prefix.size(), name.size() - prefix.size() - kDemoExtension.size());
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return result.ec == std::errc() && result.ptr == digits.data() + digits.size();
}

} // namespace

std::vector<int> NumberedDemoFiles(const std::string& prefix, const std::string& folder) {
    std::vector<int> numbers;
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) return numbers;
    while (const dirent* entry = readdir(dir.get())) {
        int number = 0;
        if (ParseNumberedName(entry->d_name, prefix, number)) numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::string NumberedDemoName(const std::string& prefix, int number) {
    return prefix + std::to_string(number) + std::string(kDemoExtension);
}

// Deletes at most one file per call. With keep 3 and files 1, 2 and 3, file 1 is removed and
// "prefix4.dmo" is returned.
std::string NextRecordingName(const std::string& prefix, int keep) {
    const std::vector<int> numbers = NumberedDemoFiles(prefix);
    if (!numbers.empty() && int(numbers.size()) >= keep) {
        std::remove(NumberedDemoName(prefix, numbers.front()).c_str());
    }
    return NumberedDemoName(prefix, numbers.empty() ? 1 : numbers.back() + 1);
}

// With files 1 to 5 and back 2, this returns 5 - 1 = 4. With no files it returns 0 - (back - 1).
std::string NewestRecordingName(const std::string& prefix, int back) {
    const std::vector<int> numbers = NumberedDemoFiles(prefix);
    const int largest = numbers.empty() ? 0 : numbers.back();
    return NumberedDemoName(prefix, largest - (back - 1));
}

// Only a leading '/' counts as absolute, and an empty path is not absolute.
bool IsAbsolutePath(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

} // namespace Quilo
