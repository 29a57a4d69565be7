// The temporary names of platform/FileReplace.h, shared by each system's side and the
// clean-up of stale ones.
#pragma once

#include <string>
#include <string_view>

namespace Quilo::detail {

// What a temporary name beside `target` starts with; six random letters or digits follow.
std::string TemporaryNamePrefix(const std::string& target);

// Whether `fileName` (no folders) is a temporary name for a file named `targetName`.
bool IsTemporaryNameFor(std::string_view fileName, std::string_view targetName);

} // namespace Quilo::detail
