/*
 * Implements the FontHost for tool and test programs. GetCachedImage reads a picture file once per
 * path-and-variant pair and keeps the resulting MemoryImage in a map, while ShowError sends each
 * message to the given callback or, without one, to stderr.
 */
#include "graphics/StandaloneFontHost.h"

#include "graphics/ImageFile.h"
#include "graphics/MemoryImage.h"

#include <cstdio>

namespace Quilo {

StandaloneFontHost::StandaloneFontHost(ErrorSink sink) : sink_(std::move(sink)) {}

StandaloneFontHost::~StandaloneFontHost() = default;

std::shared_ptr<MemoryImage> StandaloneFontHost::GetCachedImage(const std::string& path,
                                                                const std::string& variant,
                                                                bool& isNew) {
    isNew = false;
    // The newline separator keeps path "ab" with variant "c" apart from path "a" with variant
    // "bc".
    const std::string key = path + '\n' + variant;
    if (const auto found = cache_.find(key); found != cache_.end()) return found->second;
    const std::unique_ptr<ImageLib::LoadedImage> loaded = ImageLib::ReadImageFile(path);
    // Failures are not cached, so a later call reads the file again.
    if (loaded == nullptr) return nullptr;
    auto image = std::make_shared<MemoryImage>();
    if (!image->SetPixels(loaded->bits.data(), loaded->width, loaded->height)) return nullptr;
    image->SetFilePath(path);
    cache_[key] = image;
    isNew = true;
    return image;
}

void StandaloneFontHost::ShowError(const std::string& message) {
    if (sink_) {
        sink_(message);
        return;
    }
    std::fprintf(stderr, "%s\n", message.c_str());
}

} // namespace Quilo
