// Which addresses an opener program may be handed: the same rule on every system.
#include "platform/UrlOpener.h"

namespace Quilo {

bool IsOpenableUrl(const std::string& url) {
    if (url.empty() || url[0] == '-') return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

} // namespace Quilo
