#include "framework/demo/DemoFileNames.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace Quilo {
namespace {

constexpr std::string_view kDemoExtension = ".dmo";

bool ParseNumberedName(std::string_view name, std::string_view prefix, int& number) {
    if (name.ends_with(kUnfinishedDemoSuffix))
        name.remove_suffix(std::string_view(kUnfinishedDemoSuffix).size());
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
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end;
         !error && it != end; it.increment(error)) {
        int number = 0;
        if (ParseNumberedName(it->path().filename().string(), prefix, number))
            numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    // A finished file and an unfinished one of the same number are one recording.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

std::string NumberedDemoName(const std::string& prefix, int number) {
    return prefix + std::to_string(number) + std::string(kDemoExtension);
}

std::string UnfinishedDemoName(const std::string& path) {
    return path + kUnfinishedDemoSuffix;
}

int NextRecordingNumber(const std::string& prefix, const std::string& folder) {
    const std::vector<int> numbers = NumberedDemoFiles(prefix, folder);
    // Past the largest number there is none to count on to: that file is recorded anew.
    if (numbers.empty()) return 1;
    return numbers.back() == INT32_MAX ? INT32_MAX : numbers.back() + 1;
}

void RemoveOldestRecordings(const std::string& prefix, int keep, int saved,
                            const std::string& folder) {
    const std::vector<int> numbers = NumberedDemoFiles(prefix, folder);
    size_t left = numbers.size();
    for (const int number : numbers) {
        if (left <= size_t(std::max(keep, 1))) break;
        if (number == saved) continue;
        // Only a finished recording goes: an unfinished one may be growing in another
        // copy of the program right now, and a killed one is all that is left of its run.
        const std::string oldest = folder + NumberedDemoName(prefix, number);
        std::error_code error;
        const auto type = [&error](const std::string& path) {
            return std::filesystem::symlink_status(path, error).type();
        };
        if (type(UnfinishedDemoName(oldest)) != std::filesystem::file_type::not_found) continue;
        if (type(oldest) == std::filesystem::file_type::regular &&
            std::filesystem::remove(oldest, error))
            --left;
    }
}

std::string NewestRecordingName(const std::string& prefix, int back, const std::string& folder) {
    const std::vector<int> numbers = NumberedDemoFiles(prefix, folder);
    const int largest = numbers.empty() ? 0 : numbers.back();
    const int64_t wanted = std::max<int64_t>(int64_t(largest) - (back - 1), INT32_MIN);
    return folder + NumberedDemoName(prefix, int(wanted));
}

// Windows names a file outside the folder by a drive ("C:\demos", "C:/demos") or by a
// share ("\\server\demos"); a name starting with either separator is rooted everywhere.
bool IsAbsolutePath(const std::string& path) {
    const auto separator = [](char c) { return c == '/' || c == '\\'; };
    if (!path.empty() && separator(path.front())) return true;
    if (path.size() < 3 || path[1] != ':' || !separator(path[2])) return false;
    const char drive = path[0];
    return (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
}

} // namespace Quilo
