#include "graphics/Jpeg2000Header_internal.h"

#include "graphics/ImageLimits.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Quilo::ImageLib::detail {

namespace {

constexpr uint16_t kStartOfCodestream = 0xFF4F;
constexpr uint16_t kSize = 0xFF51;
constexpr uint16_t kCodingStyle = 0xFF52;
constexpr uint16_t kComponentCodingStyle = 0xFF53;
constexpr uint16_t kStartOfTile = 0xFF90;
// The codestream allows 33 resolution levels (32 decompositions) and precincts up to 2^15.
constexpr int kMaxResolutions = 33;
constexpr int kLargestPrecinctExponent = 15;
// Rough sizes of the codec's records, on the generous side.
// The decoded samples (4 bytes each) and, tile by tile, the codec's working copies.
constexpr int64_t kBytesPerSample = 6;
constexpr int64_t kBytesPerCodeBlock = 256;
constexpr int64_t kBytesPerPrecinct = 512;

struct Reader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
    bool ok = true;

    uint32_t Take(int count) {
        if (bytes.size() - std::min(at, bytes.size()) < size_t(count)) {
            ok = false;
            return 0;
        }
        uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = value << 8 | bytes[at++];
        return value;
    }
};

// How one component is cut into resolution levels, code-blocks and precincts.
struct CodingStyle {
    int resolutions = 6;
    int codeBlockWidthExponent = 6;
    int codeBlockHeightExponent = 6;
    std::array<uint8_t, kMaxResolutions> precinctExponents{}; // PPx in the low nibble
    bool customPrecincts = false;
};

// SPcod / SPcoc: decomposition levels, code-block size, style, transform, precincts.
bool ReadCodingStyle(Reader& in, bool customPrecincts, CodingStyle& style) {
    const uint32_t levels = in.Take(1);
    const uint32_t widthExponent = in.Take(1) + 2;
    const uint32_t heightExponent = in.Take(1) + 2;
    in.Take(2);
    if (!in.ok || levels + 1 > kMaxResolutions || widthExponent > 10 || heightExponent > 10 ||
        widthExponent + heightExponent > 12)
        return false;
    style.resolutions = int(levels) + 1;
    style.codeBlockWidthExponent = int(widthExponent);
    style.codeBlockHeightExponent = int(heightExponent);
    style.customPrecincts = customPrecincts;
    if (customPrecincts)
        for (int r = 0; r < style.resolutions; ++r)
            style.precinctExponents[size_t(r)] = uint8_t(in.Take(1));
    return in.ok;
}

constexpr int64_t CeilDiv(int64_t a, int64_t b) {
    return (a + b - 1) / b;
}

struct ComponentRecords {
    int64_t bytes = 0;
    int64_t precincts = 0;
};

// One component's code-blocks and precincts over all tiles, and the memory they take.
ComponentRecords CountComponentRecords(int64_t width, int64_t height, int64_t tilesAcross,
                                       int64_t tilesDown, const CodingStyle& style) {
    ComponentRecords records;
    for (int r = 0; r < style.resolutions; ++r) {
        const int shift = style.resolutions - 1 - r;
        const int64_t levelWidth = CeilDiv(width, int64_t(1) << shift);
        const int64_t levelHeight = CeilDiv(height, int64_t(1) << shift);
        const uint8_t packed = style.precinctExponents[size_t(r)];
        const int precinctX = style.customPrecincts ? packed & 0x0F : kLargestPrecinctExponent;
        const int precinctY = style.customPrecincts ? packed >> 4 : kLargestPrecinctExponent;
        // Above the lowest level the sub-bands are half the precinct's size.
        const int bandShift = r == 0 ? 0 : 1;
        const int blockX =
            std::min(style.codeBlockWidthExponent, std::max(precinctX - bandShift, 0));
        const int blockY =
            std::min(style.codeBlockHeightExponent, std::max(precinctY - bandShift, 0));
        const int64_t bands = r == 0 ? 1 : 3;
        // Every tile adds a partial row and column of cells at its edges.
        const int64_t precincts = (CeilDiv(levelWidth, int64_t(1) << precinctX) + tilesAcross) *
                                  (CeilDiv(levelHeight, int64_t(1) << precinctY) + tilesDown);
        const int64_t blocks =
            bands * (CeilDiv(levelWidth >> bandShift, int64_t(1) << blockX) + 2 * tilesAcross) *
            (CeilDiv(levelHeight >> bandShift, int64_t(1) << blockY) + 2 * tilesDown);
        records.precincts += precincts;
        records.bytes += precincts * kBytesPerPrecinct + blocks * kBytesPerCodeBlock;
        if (records.bytes > kJpeg2000DecodeBudget) break; // already over: no need to count on
    }
    return records;
}

// What the SIZ segment alone allows: components, tiles and picture size.
bool DeclarationWithinLimits(const Jpeg2000Header& header) {
    return header.components >= 1 && header.components <= kJpeg2000MaxComponents &&
           header.tiles >= 1 && header.tiles <= kJpeg2000MaxTiles && header.width > 0 &&
           header.height > 0 && ImageSizeAllowed(header.width, header.height);
}

} // namespace

std::optional<Jpeg2000Header> ReadJpeg2000Header(std::span<const uint8_t> codestream) {
    Reader in{codestream};
    if (in.Take(2) != kStartOfCodestream || in.Take(2) != kSize) return std::nullopt;
    const size_t sizeEnd = in.at + in.Take(2);
    in.Take(2); // capabilities
    const int64_t xSize = in.Take(4), ySize = in.Take(4);
    const int64_t xOrigin = in.Take(4), yOrigin = in.Take(4);
    const int64_t tileWidth = in.Take(4), tileHeight = in.Take(4);
    const int64_t tileX = in.Take(4), tileY = in.Take(4);
    const int components = int(in.Take(2));
    if (!in.ok || xOrigin >= xSize || yOrigin >= ySize || tileWidth == 0 || tileHeight == 0 ||
        tileX > xOrigin || tileY > yOrigin || components < 1)
        return std::nullopt;

    Jpeg2000Header header;
    header.width = xSize - xOrigin;
    header.height = ySize - yOrigin;
    header.components = components;
    const int64_t tilesAcross = CeilDiv(xSize - tileX, tileWidth);
    const int64_t tilesDown = CeilDiv(ySize - tileY, tileHeight);
    header.tiles = tilesAcross * tilesDown;
    // Nothing more is worth reading for a header that is refused already.
    if (!DeclarationWithinLimits(header)) return header;

    struct Component {
        int64_t width, height;
    };
    std::vector<Component> sizes;
    for (int c = 0; c < components; ++c) {
        in.Take(1); // precision
        const int64_t stepX = in.Take(1), stepY = in.Take(1);
        if (!in.ok || stepX == 0 || stepY == 0) return std::nullopt;
        sizes.push_back({CeilDiv(xSize, stepX) - CeilDiv(xOrigin, stepX),
                         CeilDiv(ySize, stepY) - CeilDiv(yOrigin, stepY)});
        header.samples += sizes.back().width * sizes.back().height;
    }
    if (in.at != sizeEnd) return std::nullopt;

    // The coding styles: COD for all components, COC for one; the main header ends at SOT.
    CodingStyle common;
    int layers = 1;
    std::vector<std::optional<CodingStyle>> own(static_cast<size_t>(components));
    while (true) {
        const uint32_t marker = in.Take(2);
        if (!in.ok) return std::nullopt;
        if (marker == kStartOfTile) break;
        const uint32_t length = in.Take(2);
        if (!in.ok || length < 2 || (marker >> 8) != 0xFF) return std::nullopt;
        const size_t end = in.at + length - 2;
        if (marker == kCodingStyle) {
            const uint32_t style = in.Take(1);
            in.Take(1); // progression order
            layers = int(in.Take(2));
            in.Take(1); // colour transform
            if (layers == 0 || !ReadCodingStyle(in, style & 1, common)) return std::nullopt;
        } else if (marker == kComponentCodingStyle) {
            const uint32_t index = in.Take(components < 257 ? 1 : 2);
            const uint32_t style = in.Take(1);
            CodingStyle mine;
            if (index >= uint32_t(components) || !ReadCodingStyle(in, style & 1, mine))
                return std::nullopt;
            own[index] = mine;
        }
        if (in.at > end) return std::nullopt;
        in.at = end;
    }

    for (int c = 0; c < components; ++c) {
        const CodingStyle& style = own[size_t(c)] ? *own[size_t(c)] : common;
        const Component& size = sizes[size_t(c)];
        header.maxResolutions = std::max(header.maxResolutions, style.resolutions);
        const ComponentRecords records =
            CountComponentRecords(size.width, size.height, tilesAcross, tilesDown, style);
        header.decodeBytes += size.width * size.height * kBytesPerSample + records.bytes;
        header.packets += records.precincts * layers;
        if (header.decodeBytes > kJpeg2000DecodeBudget) break;
    }
    return header;
}

bool WithinJpeg2000Budget(const Jpeg2000Header& header, int64_t codestreamBytes) {
    // No overflow: samples are bounded by the picture and component limits, and no file
    // comes near a terabyte.
    const int64_t samplesCarried =
        kJpeg2000FreeSamples +
        std::clamp<int64_t>(codestreamBytes, 0, int64_t(1) << 40) * kJpeg2000SamplesPerByte;
    return DeclarationWithinLimits(header) && header.decodeBytes <= kJpeg2000DecodeBudget &&
           header.packets <= kJpeg2000MaxPackets && header.samples <= samplesCarried;
}

} // namespace Quilo::ImageLib::detail
