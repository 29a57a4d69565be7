// Expanding runs of palette indices into 0xAARRGGBB words, the whole cost of copying
// opaque runs of a palettised image. Internal to the graphics layer.
#pragma once

#include <cstdint>

namespace Quilo::detail {

// dst[i] = palette[indices[i]] for i in [0, count). Uses the processor's vector gather
// where it has one (chosen once, at the first call); every way writes the same words.
void ExpandPalette(uint32_t* dst, const uint8_t* indices, const uint32_t* palette, int count);

// The plain four-indices-per-load loop, for tests to compare against.
void ExpandPalettePlain(uint32_t* dst, const uint8_t* indices, const uint32_t* palette,
                        int count);

} // namespace Quilo::detail
