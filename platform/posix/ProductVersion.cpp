// A POSIX program carries no version resource.
#include "platform/ProductVersion.h"

namespace Quilo {

std::string ProductVersionOf(const std::string&) {
    return {};
}

std::string OwnProductVersion() {
    return {};
}

} // namespace Quilo
