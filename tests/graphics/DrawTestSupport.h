// Helpers shared by the drawing tests: small images from pixel lists and a font that
// records what it was asked to draw.
#pragma once

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quilo::test {

inline MemoryImage ImageOf(int width, int height, const std::vector<uint32_t>& pixels) {
    MemoryImage image;
    image.SetPixels(pixels.data(), width, height);
    return image;
}

inline MemoryImage FilledImage(int width, int height, uint32_t pixel) {
    return ImageOf(width, height, std::vector<uint32_t>(size_t(width) * size_t(height), pixel));
}

inline std::vector<uint32_t> PixelsOf(MemoryImage& image) {
    const uint32_t* pixels = image.GetPixels();
    return {pixels, pixels + size_t(image.GetWidth()) * size_t(image.GetHeight())};
}

// Which pixels differ from the background, as rows of '#' and '.' ended by newlines.
inline std::string Marked(MemoryImage& image, uint32_t background) {
    std::string picture;
    const std::vector<uint32_t> pixels = PixelsOf(image);
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x)
            picture += pixels[size_t(y * image.GetWidth() + x)] == background ? '.' : '#';
        picture += '\n';
    }
    return picture;
}

// Every character is 6 pixels wide, "i" 2; "V" followed by "A" kerns by -1. Ascent 8,
// height 11, line spacing 13. Draw calls are recorded, not drawn.
class RecordingFont : public Font {
  public:
    struct Call {
        int x;
        int y;
        std::string text;
        uint32_t color;
        bool operator==(const Call&) const = default;
    };

    RecordingFont() {
        ascent_ = 8;
        ascentPadding_ = 1;
        height_ = 11;
        lineSpacingOffset_ = 2;
    }
    int StringWidth(const std::string& text) override {
        int width = 0;
        char previous = 0;
        for (char c : text) {
            width += CharAdvanceKerned(c, previous);
            previous = c;
        }
        return width;
    }
    int CharAdvanceKerned(char c, char previous) override {
        return (c == 'i' ? 2 : 6) - (previous == 'V' && c == 'A' ? 1 : 0);
    }
    void DrawString(Graphics&, int x, int y, const std::string& text, const Color& color,
                    const Rect&) override {
        calls.push_back({x, y, text, color.ToPacked()});
    }
    std::unique_ptr<Font> Duplicate() const override {
        return std::make_unique<RecordingFont>(*this);
    }

    std::vector<Call> calls;
};

} // namespace Quilo::test
