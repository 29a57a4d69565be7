// ZurerEzaBase: loading pictures and the shared image table.
#include "framework/app/ZurerEzaBase.h"

#include "graphics/DDImage.h"
#include "graphics/ImageFile.h"

namespace Quilo {

// Returns null when the file cannot be read or AdoptPixels refuses the pixels; commitBits is
// passed to AdoptPixels unchanged.
std::unique_ptr<DDImage> ZurerEzaBase::LoadImage(const std::string& path, bool commitBits) {
    const std::unique_ptr<ImageLib::LoadedImage> file = ImageLib::ReadImageFile(path);
    if (!file) return nullptr;
    auto image = std::make_unique<DDImage>(display_.get());
    if (!image->AdoptPixels(std::move(file->bits), file->width, file->height, commitBits)) {
        return nullptr;
    }
    return image;
}

// Entries are keyed by path and variant together, but the variant takes no part in loading. isNew
// is true only when this call loaded the picture and stored it.
std::shared_ptr<MemoryImage> ZurerEzaBase::GetCachedImage(const std::string& path,
                                                          const std::string& variant, bool& isNew) {
    isNew = false;
    const auto key = std::make_pair(path, variant);
    if (const auto found = sharedImages_.find(key); found != sharedImages_.end()) {
        return found->second;
    }
    std::shared_ptr<MemoryImage> image = LoadImage(path, true);
    // A failed load is not stored, so a later call tries the file again.
    if (!image) return nullptr;
    isNew = true;
    sharedImages_[key] = image;
    return image;
}

void ZurerEzaBase::DropUnusedSharedImages() {
    // The table's own reference is the last one: nobody uses the picture any more.
    std::erase_if(sharedImages_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

} // namespace Quilo
