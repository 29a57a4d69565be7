#include "graphics/ImageReaders_internal.h"

namespace Quilo::ImageLib::detail {

std::unique_ptr<Image> ReadGif(const std::string&) {
    return nullptr;
}

} // namespace Quilo::ImageLib::detail
