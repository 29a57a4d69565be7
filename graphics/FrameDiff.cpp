/*
 * Compares each new frame with a private copy of the previous one, in bands of kTileHeight rows
 * cut into kTileWidth-pixel tiles. Adjacent changed tiles in a band merge into one span, and a
 * span at exactly the columns of a rectangle ending at the band's top extends that rectangle
 * downward instead of adding another. Only the changed spans are copied into the stored frame, so
 * the unchanged parts already match it.
 */
#include "graphics/FrameDiff.h"

#include <algorithm>
#include <cstring>

namespace Quilo {

// Negative sizes clamp to zero, which makes Compare return an empty list for every frame.
FrameDiff::FrameDiff(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      last_(size_t(width_) * size_t(height_)) {}

// pitchWords counts uint32_t pixels per row, not bytes, and may exceed the width.
const std::vector<Rect>& FrameDiff::Compare(const uint32_t* pixels, int pitchWords) {
    changed_.clear();
    if (width_ == 0 || height_ == 0) return changed_;
    auto sourceRow = [&](int y) { return pixels + size_t(y) * size_t(pitchWords); };
    auto lastRow = [&](int y) { return last_.data() + size_t(y) * size_t(width_); };
    // After construction or Reset nothing stored is trusted, so the whole frame is copied and
    // reported as one rectangle.
    if (whole_) {
        whole_ = false;
        for (int y = 0; y < height_; ++y)
            std::memcpy(lastRow(y), sourceRow(y), size_t(width_) * sizeof(uint32_t));
        changed_.push_back({0, 0, width_, height_});
        return changed_;
    }
    // Rounded up: a width of 100 gives 4 columns, the last only 4 pixels wide.
    const int tileColumns = (width_ + kTileWidth - 1) / kTileWidth;
    for (int top = 0; top < height_; top += kTileHeight) {
        const int rows = std::min(kTileHeight, height_ - top);
        int spanStart = -1;
        // One turn past the last tile closes a span that reaches the right edge.
        for (int column = 0; column <= tileColumns; ++column) {
            const int left = column * kTileWidth;
            bool differs = false;
            if (column < tileColumns) {
                const size_t bytes = size_t(std::min(kTileWidth, width_ - left)) * sizeof(uint32_t);
                for (int y = top; y < top + rows && !differs; ++y)
                    differs = std::memcmp(sourceRow(y) + left, lastRow(y) + left, bytes) != 0;
            }
            if (differs && spanStart < 0) spanStart = left;
            if (differs || spanStart < 0) continue;
            // A span of changed tiles ends here: take it over and report it.
            const Rect span{spanStart, top, std::min(left, width_) - spanStart, rows};
            for (int y = top; y < top + rows; ++y)
                std::memcpy(lastRow(y) + span.x, sourceRow(y) + span.x,
                            size_t(span.width) * sizeof(uint32_t));
            spanStart = -1;
            // The same span in the band above grows down instead of adding a rectangle.
            auto above = std::find_if(changed_.begin(), changed_.end(), [&](const Rect& r) {
                return r.x == span.x && r.width == span.width && r.y + r.height == top;
            });
            if (above != changed_.end()) {
                above->height += rows;
            } else {
                changed_.push_back(span);
            }
        }
    }
    return changed_;
}

} // namespace Quilo
