// What a JPEG-2000 codestream's main header asks of the decoder, read by us before the
// codec sees the file: the codec allocates for whatever the header declares (a 7 KB file
// can declare thousands of 4096 x 4096 components), so the reader checks the declared
// components, tiles, resolution levels, packets and the memory they imply against a fixed budget
// and refuses the rest as "not loaded". The declared picture must also fit the bytes that
// carry it: the codec spends time on every declared sample whatever the data holds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace Quilo::ImageLib::detail {

struct Jpeg2000Header {
    int64_t width = 0;
    int64_t height = 0;
    int components = 0;
    int64_t tiles = 0;
    int maxResolutions = 0;
    // Decoded samples over all components.
    int64_t samples = 0;
    // What decoding would take: sample buffers, code-block and precinct records.
    int64_t decodeBytes = 0;
    // Packets the codec walks (one per layer, precinct, resolution, component and tile),
    // each with its header read even when the data has run out.
    int64_t packets = 0;
};

// The decoder may take this much for one picture (six times the largest decoded image).
inline constexpr int64_t kJpeg2000DecodeBudget = int64_t(384) << 20;
inline constexpr int kJpeg2000MaxComponents = 4;
inline constexpr int64_t kJpeg2000MaxTiles = 4096;
// Far more than real files use (4096 x 4096 in 128-pixel precincts with 20 layers is about
// 80 000), and walked in about a second under the sanitizers.
inline constexpr int64_t kJpeg2000MaxPackets = int64_t(4) << 20;
// A real picture carries at least one byte of codestream per this many samples: lossy files
// at 500:1 carry one per 500, lossless ones far more. Pictures up to kJpeg2000FreeSamples
// decode quickly whatever they hold and need no data. The price: a very large one-colour
// picture, compressed losslessly to a few hundred bytes, is refused too.
inline constexpr int64_t kJpeg2000SamplesPerByte = 2048;
inline constexpr int64_t kJpeg2000FreeSamples = int64_t(1) << 20;

// Reads SIZ, COD and COC from the main header (the bytes from SOC up to the first SOT, or
// the whole span when shorter); none when the header is missing, malformed or cut short.
std::optional<Jpeg2000Header> ReadJpeg2000Header(std::span<const uint8_t> codestream);

// Whether a header fits the budget: components, tiles, picture size, decode memory, packets and
// samples for the codestream's size in bytes (from its start to the end of the file).
bool WithinJpeg2000Budget(const Jpeg2000Header& header, int64_t codestreamBytes);

} // namespace Quilo::ImageLib::detail
