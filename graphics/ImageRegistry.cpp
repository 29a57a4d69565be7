#include "graphics/ImageRegistry.h"

#include <atomic>

namespace Quilo {

namespace {
// The one hook the application installs; images on any thread read it.
std::atomic<ImageRegistry*> installedRegistry{nullptr};
} // namespace

void SetImageRegistry(ImageRegistry* registry) {
    installedRegistry = registry;
}

ImageRegistry* GetImageRegistry() {
    return installedRegistry;
}

const NativeDisplay& CurrentNativeDisplay() {
    const ImageRegistry* registry = installedRegistry;
    const NativeDisplay* display = registry ? registry->GetNativeDisplay() : nullptr;
    return display && display->IsFilled() ? *display : kNativeArgb8888;
}

} // namespace Quilo
