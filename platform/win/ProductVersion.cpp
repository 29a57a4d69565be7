/*
 * Reads the product version string from an executable's version resource, returning empty when
 * there is none. ProductVersionOf loads the whole resource block and looks the string up under two
 * string tables in turn; OwnProductVersion applies it to the running program's own file.
 */
#include "platform/ProductVersion.h"

#include "platform/win/WideText_internal.h"

#include <vector>
#include <windows.h>

namespace Quilo {

std::string ProductVersionOf(const std::string& path) {
    const std::wstring file = detail::WidePath(path);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<char> block(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data())) return {};
    for (const wchar_t* entry : {L"\\StringFileInfo\\040904B0\\ProductVersion",
                                 L"\\StringFileInfo\\040904E4\\ProductVersion"}) {
        void* text = nullptr;
        UINT length = 0;
        if (VerQueryValueW(block.data(), entry, &text, &length) && text != nullptr && length > 0)
            return detail::Narrow(static_cast<const wchar_t*>(text));
    }
    return {};
}

std::string OwnProductVersion() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut short, so no version is read.
    if (length == 0 || length == MAX_PATH) return {};
    return ProductVersionOf(detail::Narrow(std::wstring(path, length)));
}

} // namespace Quilo
