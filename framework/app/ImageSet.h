// ImageSet: the application's registry of live memory images (graphics/ImageRegistry.h),
// guarded by the display's critical section. Installed by the application once its
// display exists; it borrows the display, which outlives it.
#pragma once

#include "graphics/DDInterface.h"
#include "graphics/ImageRegistry.h"

#include <mutex>
#include <set>

namespace Quilo {

class ImageSet : public ImageRegistry {
  public:
    explicit ImageSet(DDInterface& display) : display_(display) {}

    void AddMemoryImage(MemoryImage& image) override;
    void RemoveMemoryImage(MemoryImage& image) override;
    void DropTextureData(MemoryImage& image) override { display_.DropTextureData(image); }
    const NativeDisplay* GetNativeDisplay() const override { return &display_; }

    size_t Count();
    // Calls visit(MemoryImage&) for every live image, holding the display's lock: images
    // can neither appear nor go away meanwhile.
    template <typename Visit> void ForEach(Visit visit) {
        const std::lock_guard lock(display_.GetCriticalSection());
        for (MemoryImage* image : images_)
            visit(*image);
    }

  private:
    DDInterface& display_;
    std::set<MemoryImage*> images_;
};

} // namespace Quilo
