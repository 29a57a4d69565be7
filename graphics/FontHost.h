// FontHost: what a bitmap font needs from the application that loads it: glyph
// pictures from the application's shared image cache, and a place to show descriptor
// errors. The application object implements it; tools and tests use StandaloneFontHost
// (graphics/StandaloneFontHost.h). A font keeps a non-owning pointer to its host, which
// must outlive the font's loading.
#pragma once

#include <memory>
#include <string>

namespace Quilo {

class MemoryImage;

class FontHost {
  public:
    virtual ~FontHost() = default;

    // The shared image loaded from path (with an image variant, "" for none); isNew is
    // set when this call loaded it. Null when the picture cannot be loaded.
    virtual std::shared_ptr<MemoryImage>
    GetCachedImage(const std::string& path, const std::string& variant, bool& isNew) = 0;
    // Shows a complete error message to the user.
    virtual void ShowError(const std::string& message) = 0;
};

} // namespace Quilo
