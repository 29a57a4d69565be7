#include "framework/devtools/ImageReport.h"

#include "graphics/MemoryImage.h"

namespace Quilo {

// Estimates an image's memory from the buffers it holds now, adding each one's size and appending
// its flag name in a fixed order. It then names the format: palettised first, otherwise by the
// display's depth. GroupThousands formats byte counts for display.
ImageReport DescribeImage(const MemoryImage& image, int nativeBitCount) {
    ImageReport report;
    report.width = image.GetWidth();
    report.height = image.GetHeight();
    const size_t pixels = size_t(report.width) * size_t(report.height);
    const size_t paletteBytes = 256 * sizeof(uint32_t);
    std::vector<const char*> flags;
    if (image.HasBits()) {
        // Plain bits are counted as 32 bits per pixel plus one extra pixel: a 10×10 image gives
        // 101 × 4 = 404 bytes.
        report.bytes += (pixels + 1) * sizeof(uint32_t);
        flags.push_back("mBits");
    }
    if (image.IsPalettised()) {
        report.bytes += paletteBytes + pixels;
        flags.push_back("Palletized");
    }
    if (image.IsVolatile()) flags.push_back("Volatile");
    if (image.IsSurfaceModeForced()) flags.push_back("Forced");
    if (image.HasAlpha()) flags.push_back("HasAlpha");
    if (image.HasTransparency()) flags.push_back("HasTrans");
    if (image.HasNativeCopy()) {
        // A native copy of a palettised image counts as only a palette; any other image counts as
        // 32 bits per pixel.
        report.bytes += image.IsPalettised() ? paletteBytes : pixels * sizeof(uint32_t);
        flags.push_back("NativeAlpha");
    }
    if (image.HasAlphaRuns()) {
        report.bytes += pixels;
        flags.push_back("RLAlpha");
    }
    if (image.HasAdditiveRuns()) {
        report.bytes += pixels;
        flags.push_back("RLAdditive");
    }
    // Palettised wins over the display depth; 16-bit displays pick their format by alpha.
    if (image.IsPalettised()) {
        report.format = "Palette8";
    } else if (nativeBitCount == 16) {
        report.format = image.HasAlpha() ? "A4R4G4B4" : "R5G6B5";
    } else {
        report.format = "A8R8G8B8";
    }
    for (const char* flag : flags) {
        if (!report.flags.empty()) report.flags += ' ';
        report.flags += flag;
    }
    return report;
}

std::string GroupThousands(size_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before digit i when the digits from i onward number a multiple of three, so
        // "1234567" gets commas before the 2 and the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

} // namespace Quilo
