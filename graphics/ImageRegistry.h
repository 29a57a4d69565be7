// ImageRegistry: the application's set of live memory images, seen from the graphics
// layer. The application installs one registry at start-up (SetImageRegistry) and removes
// it (nullptr) before it goes away; every MemoryImage then adds itself on construction and
// removes itself on destruction, and asks it for the current display layout. With none
// installed (tools, tests) images do not register and use kNativeArgb8888. The registry
// does its own locking (the display's critical section).
#pragma once

#include "graphics/NativeDisplay.h"

namespace Quilo {

class MemoryImage;

class ImageRegistry {
  public:
    virtual ~ImageRegistry() = default;

    virtual void AddMemoryImage(MemoryImage& image) = 0;
    // Also drops the image's texture data held by the display.
    virtual void RemoveMemoryImage(MemoryImage& image) = 0;
    // Asks the display to drop the texture data it keeps for the image.
    virtual void DropTextureData(MemoryImage& image) = 0;
    // The layout of the running display, or nullptr when there is none yet.
    virtual const NativeDisplay* GetNativeDisplay() const = 0;
};

// Installs the registry (not owned); nullptr uninstalls. Images made while one registry
// is installed must be destroyed before it is uninstalled.
void SetImageRegistry(ImageRegistry* registry);
ImageRegistry* GetImageRegistry();

// The layout images convert to when the caller names none: the registry's display, else
// kNativeArgb8888.
const NativeDisplay& CurrentNativeDisplay();

} // namespace Quilo
