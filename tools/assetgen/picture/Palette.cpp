/*
 * Counts distinct packed colours and, when a canvas has more than kMaxPaletteColours, quantises it
 * in place with libimagequant. ReduceToPalette unpacks each ARGB pixel to RGBA bytes, builds the
 * quantiser's attributes, image and result, then remaps with dithering to one palette index per
 * pixel. It writes the palette colours back into the canvas. WritePicture reduces its own copy and
 * saves it as PNG. The deleters let unique_ptr free each libimagequant object on every return
 * path.
 */
#include "picture/Palette.h"

#include "graphics/ImageFile.h"

#include <libimagequant.h>

#include <memory>
#include <unordered_set>

namespace assetgen {
namespace {

struct AttrDeleter {
    void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
};
struct ImageDeleter {
    void operator()(liq_image* image) const { liq_image_destroy(image); }
};
struct ResultDeleter {
    void operator()(liq_result* result) const { liq_result_destroy(result); }
};

} // namespace

int CountColours(const Canvas& canvas) {
    const std::unordered_set<uint32_t> colours(canvas.Pixels().begin(), canvas.Pixels().end());
    return int(colours.size());
}

bool ReduceToPalette(Canvas& canvas) {
    // A canvas already within the limit keeps every pixel unchanged, with no dithering.
    if (CountColours(canvas) <= kMaxPaletteColours) return true;
    const int width = canvas.Width(), height = canvas.Height();
    std::vector<unsigned char> rgba(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < canvas.Pixels().size(); ++i) {
        const uint32_t p = canvas.Pixels()[i];
        // Pixels are packed with alpha in the top byte, then red, green and blue. libimagequant
        // takes them as R, G, B, A bytes.
        rgba[4 * i + 0] = (p >> 16) & 0xFF;
        rgba[4 * i + 1] = (p >> 8) & 0xFF;
        rgba[4 * i + 2] = p & 0xFF;
        rgba[4 * i + 3] = p >> 24;
    }
    std::unique_ptr<liq_attr, AttrDeleter> attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), kMaxPaletteColours) != LIQ_OK ||
        liq_set_speed(attr.get(), 4) != LIQ_OK)
        return false;
    // libimagequant reads rgba without copying it, so rgba must outlive image. It is declared
    // first and therefore destroyed last.
    std::unique_ptr<liq_image, ImageDeleter> image(
        liq_image_create_rgba(attr.get(), rgba.data(), width, height, 0));
    if (!image) return false;
    liq_result* quantised = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &quantised) != LIQ_OK) return false;
    std::unique_ptr<liq_result, ResultDeleter> result(quantised);
    liq_set_dithering_level(result.get(), 0.6f);
    std::vector<unsigned char> indices(std::size_t(width) * height);
    if (liq_write_remapped_image(result.get(), image.get(), indices.data(), indices.size()) !=
        LIQ_OK)
        return false;
    const liq_palette* palette = liq_get_palette(result.get());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const liq_color c = palette->entries[indices[i]];
        // Fully transparent palette entries become 0, whatever their colour channels hold.
        canvas.Pixels()[i] =
            c.a == 0 ? 0u : uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    }
    return true;
}

bool WritePicture(Canvas canvas, const std::string& path) {
    if (!ReduceToPalette(canvas)) return false;
    Quilo::ImageLib::LoadedImage image;
    image.width = canvas.Width();
    image.height = canvas.Height();
    // The pixels are moved out of the by-value copy, so the caller's canvas stays as it was.
    image.bits = std::move(canvas.Pixels());
    return Quilo::ImageLib::SavePng(path, image);
}

} // namespace assetgen
