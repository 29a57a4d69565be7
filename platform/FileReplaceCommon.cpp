// What both systems' sides of platform/FileReplace.h share: the temporary names and the
// clean-up of stale ones.
#include "platform/FileReplace.h"
#include "platform/FileReplace_internal.h"

#include <cctype>
#include <filesystem>

namespace Quilo {
namespace detail {
namespace {

// A word no other program puts there: a backup ("<name>.backup"), a date ("<name>.201226")
// or another tool's temporary file ("<name>.AbC123") is never taken for ours.
constexpr std::string_view kTemporaryMark = ".saving-";
constexpr size_t kRandomLetters = 6;

} // namespace

std::string TemporaryNamePrefix(const std::string& target) {
    return target + std::string(kTemporaryMark);
}

bool IsTemporaryNameFor(std::string_view fileName, std::string_view targetName) {
    const size_t prefix = targetName.size() + kTemporaryMark.size();
    if (fileName.size() != prefix + kRandomLetters ||
        fileName.substr(0, targetName.size()) != targetName ||
        fileName.substr(targetName.size(), kTemporaryMark.size()) != kTemporaryMark) {
        return false;
    }
    for (const char letter : fileName.substr(prefix)) {
        if (!std::isalnum(static_cast<unsigned char>(letter))) return false;
    }
    return true;
}

} // namespace detail

void RemoveStaleTemporaries(const std::string& target, std::chrono::seconds staleAfter) {
    namespace fs = std::filesystem;
    const fs::path file(target);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string name = file.filename().string();
    const auto staleBefore = fs::file_time_type::clock::now() - staleAfter;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::error_code failed;
        // Ours are plain files of one name: a link, or a file with a second name, was put
        // there by someone else.
        if (!detail::IsTemporaryNameFor(entry.path().filename().string(), name) ||
            !entry.is_regular_file(failed) || entry.is_symlink(failed) ||
            entry.hard_link_count(failed) != 1 || failed) {
            continue;
        }
        const auto written = entry.last_write_time(failed);
        if (!failed && written <= staleBefore) fs::remove(entry.path(), failed);
    }
}

} // namespace Quilo
