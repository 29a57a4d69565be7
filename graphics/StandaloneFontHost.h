// StandaloneFontHost: a FontHost for programs without an application object (tools,
// tests). It loads glyph pictures with the image file readers into MemoryImages, keeps
// them in its own cache by path (so a picture used by several layers loads once), and
// hands error messages to a callback (by default printed to stderr). The host owns its
// cache; fonts keep shared references to the pictures they use.
#pragma once

#include "graphics/FontHost.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Quilo {

class StandaloneFontHost final : public FontHost {
  public:
    // Receives each font-descriptor error as one message.
    using ErrorSink = std::function<void(const std::string& message)>;

    // Errors go to sink; without one they are printed to stderr.
    explicit StandaloneFontHost(ErrorSink sink = {});
    ~StandaloneFontHost() override;

    std::shared_ptr<MemoryImage> GetCachedImage(const std::string& path, const std::string& variant,
                                                bool& isNew) override;
    void ShowError(const std::string& message) override;

  private:
    ErrorSink sink_;
    std::map<std::string, std::shared_ptr<MemoryImage>> cache_;
};

} // namespace Quilo
