/*
 * Keeps the set of live memory images. Every insertion, removal and count is made under the
 * display's critical section, the same lock ForEach holds.
 */
#include "framework/app/ImageSet.h"

#include <mutex>

namespace Quilo {

void ImageSet::AddMemoryImage(MemoryImage& image) {
    const std::lock_guard lock(display_.GetCriticalSection());
    images_.insert(&image);
}

void ImageSet::RemoveMemoryImage(MemoryImage& image) {
    const std::lock_guard lock(display_.GetCriticalSection());
    images_.erase(&image);
    display_.DropTextureData(image);
}

size_t ImageSet::Count() {
    const std::lock_guard lock(display_.GetCriticalSection());
    return images_.size();
}

} // namespace Quilo
