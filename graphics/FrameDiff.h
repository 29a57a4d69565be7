// FrameDiff: finds the parts of a frame that differ from the frame before, so that the
// display sends only those to the screen. It keeps its own copy of the last frame it saw
// (width x height 32-bit pixels, allocated once); the first frame, and the first after
// Reset, count as wholly changed.
#pragma once

#include "graphics/Rect.h"

#include <cstdint>
#include <vector>

namespace Quilo {

class FrameDiff {
  public:
    // Changes are found in tiles of this size; a changed rectangle covers whole tiles
    // (cut at the frame's edges).
    static constexpr int kTileWidth = 32;
    static constexpr int kTileHeight = 16;

    // For frames of width x height pixels; the first frame compared is all changed.
    FrameDiff(int width, int height);

    // Compares the frame (rows pitchWords pixels apart, width x height) with the last one
    // and remembers it. Returns the changed areas: disjoint rectangles, empty when nothing
    // changed. The list stays valid until the next call.
    const std::vector<Rect>& Compare(const uint32_t* pixels, int pitchWords);
    // The next frame counts as wholly changed (the screen lost what it showed).
    void Reset() { whole_ = true; }

  private:
    int width_;
    int height_;
    std::vector<uint32_t> last_;
    std::vector<Rect> changed_;
    bool whole_ = true;
};

} // namespace Quilo
