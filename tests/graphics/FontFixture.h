// Test helpers for bitmap fonts: a FontHost that hands out solid in-memory glyph sheets
// and records the errors it is shown, and descriptor files written to a scratch folder.
#pragma once

#include "graphics/FontHost.h"
#include "graphics/MemoryImage.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quilo::test {

class FakeFontHost : public FontHost {
  public:
    // Every path gives a sheet of this size filled with one colour, unless failImages.
    int sheetWidth = 64;
    int sheetHeight = 16;
    uint32_t sheetPixel = 0xFFFFFFFF;
    bool failImages = false;
    std::vector<std::string> errors;
    std::vector<std::string> requestedPaths;

    std::shared_ptr<MemoryImage> GetCachedImage(const std::string& path, const std::string&,
                                                bool& isNew) override {
        requestedPaths.push_back(path);
        isNew = false;
        if (failImages) return nullptr;
        auto& cached = images_[path];
        if (cached == nullptr) {
            cached = std::make_shared<MemoryImage>();
            std::vector<uint32_t> pixels(size_t(sheetWidth) * sheetHeight, sheetPixel);
            cached->SetPixels(pixels.data(), sheetWidth, sheetHeight);
            isNew = true;
        }
        return cached;
    }
    void ShowError(const std::string& message) override { errors.push_back(message); }

  private:
    std::map<std::string, std::shared_ptr<MemoryImage>> images_;
};

// Writes text to a fresh file in a per-test scratch folder and returns its path.
inline std::string WriteDescriptor(const std::string& text, const std::string& name = "font.txt") {
    static const testing::ScratchFolder folder(testing::ScratchFolder::kStayHere);
    const std::filesystem::path path = folder.Root() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

} // namespace Quilo::test
