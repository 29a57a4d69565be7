#include "graphics/ImageReaders_internal.h"

namespace Quilo::ImageLib {

namespace detail {
std::unique_ptr<Image> ReadJpeg(const std::string&) {
    return nullptr;
}
std::unique_ptr<Image> ReadJpeg2000(const std::string&) {
    return nullptr;
}
} // namespace detail

bool SaveJpeg(const std::string&, const Image&) {
    return false;
}

} // namespace Quilo::ImageLib
