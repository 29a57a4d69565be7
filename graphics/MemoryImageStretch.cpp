// MemoryImage::StretchBlt: nearest-pixel (fast) or filtered two-pass resampling of a
// source rectangle onto a destination rectangle, clipped, blended with the over-operator.
#include "graphics/MemoryImage.h"
#include "graphics/PixelBlend_internal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Quilo {

using namespace detail;

namespace {

// Weights of each axis: the source columns (or rows) behind one output cell.
constexpr int kColumnWeightScale = 257;
// The two weight scales multiply to 65792, so one channel's total stays within 255 * 65792, about
// 16.8 million, which fits an int.
constexpr int kRowWeightScale = 256;

// One source cell and its integer weight.
struct Tap {
    int index;
    int weight;
};

// The taps of every output cell: output cell j uses taps[first[j]] .. taps[first[j+1]-1].
struct AxisTaps {
    // Has count + 1 entries, and the last one closes the final cell's range.
    std::vector<int> first;
    std::vector<Tap> taps;
};

// Maps count output cells onto the source interval [start, start + length), sampling
// only source cells inside both that interval and 0 .. limit-1. Shrinking weighs each
// source cell by its coverage of the output cell; enlarging interpolates linearly
// between the two nearest source cells. Each cell's weights sum to scale.
AxisTaps MakeTaps(double start, double length, int count, int limit, int scale) {
    // Sampling range: start -2.5, length 10 and limit 6 give low 0 and high min(5, 7) = 5. Taps
    // outside it are clamped onto the edge cells.
    const int low = std::max(0, int(std::floor(start)));
    const int high = std::max(low, std::min(limit - 1, int(std::ceil(start + length)) - 1));
    const auto clampIndex = [&](int k) { return std::clamp(k, low, high); };
    // Source cells per output cell: 1 or more shrinks, below 1 enlarges.
    const double ratio = length / count;
    AxisTaps result;
    result.first.reserve(size_t(count) + 1);
    for (int j = 0; j < count; ++j) {
        result.first.push_back(int(result.taps.size()));
        // Shrink example with ratio 2.5, start 0, j 0 and scale 256: cell 0 gets lround(0.4 * 256)
        // = 102, cell 1 gets 102, and cell 2, the last, gets the remaining 52.
        if (ratio >= 1) {
            const double from = start + j * ratio;
            const double to = from + ratio;
            int remaining = scale;
            for (int k = int(std::floor(from)); k < to && remaining > 0; ++k) {
                const double overlap = std::min(to, k + 1.0) - std::max(from, double(k));
                // The last overlapping cell takes whatever weight remains, so rounding never
                // leaves the cell's sum off scale.
                const bool last = k + 1 >= to;
                const int weight =
                    last ? remaining
                         : std::min(remaining, int(std::lround(overlap / ratio * scale)));
                result.taps.push_back({clampIndex(k), weight});
                remaining -= weight;
            }
        } else {
            // Enlarge example with ratio 0.5, start 0 and j 0: position -0.25 gives k = -1 with
            // weight lround(0.25 * 256) = 64, and k + 1 = 0 with 192. Both clamp to cell 0.
            const double position = start + (j + 0.5) * ratio - 0.5;
            const int k = int(std::floor(position));
            const int weight = int(std::lround((1.0 - (position - k)) * scale));
            result.taps.push_back({clampIndex(k), weight});
            result.taps.push_back({clampIndex(k + 1), scale - weight});
        }
    }
    // Closing entry, so first[j + 1] is valid for the last cell.
    result.first.push_back(int(result.taps.size()));
    return result;
}

} // namespace

// The draw mode is ignored. Drawing an image onto itself works from a copy, so no pass reads
// pixels it has already written.
void MemoryImage::StretchBlt(Image& src, const Rect& destRect, const Rect& srcRect,
                             const Rect& clipRect, const Color& color, DrawMode, bool fastStretch) {
    auto* source = dynamic_cast<MemoryImage*>(&src);
    if (!source) return;
    source->SetDrawn(true);
    if (destRect.IsEmpty() || srcRect.IsEmpty()) return;
    const Rect area = destRect.Intersection(clipRect).Intersection({0, 0, width_, height_});
    if (area.IsEmpty()) return;
    if (source == this) {
        MemoryImage copy(*this);
        StretchBlt(copy, destRect, srcRect, clipRect, color, DrawMode::Normal, fastStretch);
        return;
    }
    // Maps the clipped area back into source coordinates. Destination x 10, width 100, and source
    // width 50 with area x 30 give fromX = srcRect.x + 20 * 0.5.
    const double fromX = srcRect.x + double(area.x - destRect.x) * srcRect.width / destRect.width;
    const double fromY = srcRect.y + double(area.y - destRect.y) * srcRect.height / destRect.height;
    const double fromWidth =
        srcRect.width + double(area.width - destRect.width) * srcRect.width / destRect.width;
    const double fromHeight =
        srcRect.height + double(area.height - destRect.height) * srcRect.height / destRect.height;
    // The negated tests also reject a NaN width or height.
    if (!(fromWidth > 0) || !(fromHeight > 0)) return;
    // The fast path draws only with white; any other colour returns without drawing.
    if (fastStretch && !(color == kWhite)) return;

    uint32_t* pixels = GetPixels();
    const int sourceWidth = source->width_;
    const int sourceHeight = source->height_;
    // A palettised source is read through its colour table for each sample.
    const uint32_t* sourceBits = source->colorTable_ ? nullptr : source->GetPixels();
    const auto sourcePixel = [&](int x, int y) {
        const size_t i = size_t(y) * size_t(sourceWidth) + size_t(x);
        return sourceBits ? sourceBits[i] : source->colorTable_[source->colorIndices_[i]];
    };
    // Zero-alpha samples leave the destination as it is.
    const auto blend = [](uint32_t* dst, uint32_t pixel) {
        const uint32_t a = AlphaOf(pixel);
        if (a != 0) *dst = OverWithAlpha(pixel, a, *dst);
    };

    if (fastStretch) {
        const double stepX = fromWidth / area.width;
        const double stepY = fromHeight / area.height;
        for (int i = 0; i < area.height; ++i) {
            // Nearest sampling truncates the source position. Rows and columns that fall outside
            // the source are skipped.
            const int y = int(fromY + i * stepY);
            if (y < 0 || y >= sourceHeight) continue;
            uint32_t* row = pixels + size_t(area.y + i) * size_t(width_) + size_t(area.x);
            for (int j = 0; j < area.width; ++j) {
                const int x = int(fromX + j * stepX);
                if (x >= 0 && x < sourceWidth) blend(row + j, sourcePixel(x, y));
            }
        }
        MarkPixelsChanged();
        return;
    }

    // Two passes per output row: each row tap's source row is first resampled across columns into
    // rowSum, then added into outputSum with that row's weight.
    const AxisTaps columns =
        MakeTaps(fromX, fromWidth, area.width, sourceWidth, kColumnWeightScale);
    const AxisTaps rows = MakeTaps(fromY, fromHeight, area.height, sourceHeight, kRowWeightScale);
    // Accumulators per output column: blue, green, red, alpha.
    std::vector<int> rowSum(size_t(area.width) * 4);
    std::vector<int> outputSum(size_t(area.width) * 4);
    // channel() divides by this with rounding: a source of constant 200 sums to 200 * 65792 and
    // rounds back to 200.
    constexpr int kTotalScale = kColumnWeightScale * kRowWeightScale;
    for (int i = 0; i < area.height; ++i) {
        std::fill(outputSum.begin(), outputSum.end(), 0);
        for (int r = rows.first[size_t(i)]; r < rows.first[size_t(i) + 1]; ++r) {
            const Tap rowTap = rows.taps[size_t(r)];
            std::fill(rowSum.begin(), rowSum.end(), 0);
            for (int j = 0; j < area.width; ++j) {
                int* sum = &rowSum[size_t(j) * 4];
                for (int c = columns.first[size_t(j)]; c < columns.first[size_t(j) + 1]; ++c) {
                    const Tap tap = columns.taps[size_t(c)];
                    const uint32_t pixel = sourcePixel(tap.index, rowTap.index);
                    sum[0] += int(BlueOf(pixel)) * tap.weight;
                    sum[1] += int(GreenOf(pixel)) * tap.weight;
                    sum[2] += int(RedOf(pixel)) * tap.weight;
                    sum[3] += int(AlphaOf(pixel)) * tap.weight;
                }
            }
            // The row weight multiplies the column-weighted sums, so each output total carries
            // both scales.
            for (size_t k = 0; k < rowSum.size(); ++k)
                outputSum[k] += rowSum[k] * rowTap.weight;
        }
        uint32_t* row = pixels + size_t(area.y + i) * size_t(width_) + size_t(area.x);
        for (int j = 0; j < area.width; ++j) {
            const int* sum = &outputSum[size_t(j) * 4];
            const auto channel = [](int value) {
                return uint32_t((value + kTotalScale / 2) / kTotalScale);
            };
            blend(row + j,
                  Pack(channel(sum[3]), channel(sum[2]), channel(sum[1]), channel(sum[0])));
        }
    }
    MarkPixelsChanged();
}

} // namespace Quilo
