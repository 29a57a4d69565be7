/*
 * Draws and measures bitmap fonts made of layers described by FontData. Rebuild chooses the layers
 * that qualify for the current point size and tags, and draws each scaled layer's glyphs into a
 * fresh one-row sheet. It also derives ascent, height, padding and line-spacing metrics from all
 * chosen layers. The results are cached in mutable members; Prepare rebuilds them only while
 * activeLayersValid_ is false. Measuring takes the widest per-layer advance. Drawing queues every
 * layer's glyph into a shared, locked queue bucketed by order, then replays it in one pass, so
 * glyph stacking follows order rather than layer sequence.
 */
#include "graphics/ImageFont.h"

#include "graphics/FontText.h"
#include "graphics/Graphics.h"
#include "graphics/ImageLimits.h"
#include "graphics/MemoryImage.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace Quilo {

namespace {

// One glyph blit waiting in the draw queue.
struct GlyphCommand {
    // Borrowed from an active layer. It is used only until the replay at the end of the same
    // DrawStringCore call.
    MemoryImage* image;
    int x;
    int y;
    Rect source;
    Color color;
    // -1 keeps the Graphics' current draw mode.
    int drawMode;
};

// The process-wide glyph queue: 256 buckets by drawing order, replayed in
// ascending order, each in insertion order. One string is queued and replayed
// at a time.
struct GlyphQueue {
    // Glyphs beyond this count are not queued and so are not drawn.
    static constexpr size_t kMaxCommands = 4096;
    std::mutex lock;
    // The bucket index is order + 128, with order clamped to -128..127.
    std::array<std::vector<GlyphCommand>, 256> buckets;
    size_t count = 0;
};

GlyphQueue& TheGlyphQueue() {
    static GlyphQueue queue;
    return queue;
}

// Layout arithmetic saturates at the int range: descriptor values are bounded, but
// strings, positions and scales are not.
constexpr int Truncate(double value) {
    // NaN is the only value unequal to itself, and it maps to 0.
    if (value != value) return 0;
    if (value <= double(INT32_MIN)) return INT32_MIN;
    if (value >= double(INT32_MAX)) return INT32_MAX;
    return int(value);
}

constexpr int Saturate(int64_t value) {
    return int(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A layer channel: multiply by the string colour, then add; 255 at most.
constexpr int LayerChannel(int multiply, int stringChannel, int add) {
    // For example, multiply 255, channel 128 and add 0 give 128, while 200 * 255 / 255 + 100 = 300
    // is capped to 255. A computed 255 also stays 255.
    const int value = multiply * stringChannel / 255 + add;
    return value > 254 ? 255 : value;
}

constexpr Color LayerColor(const DefinedLayer& layer, const Color& color) {
    return {LayerChannel(layer.colorMult.red, color.red, layer.colorAdd.red),
            LayerChannel(layer.colorMult.green, color.green, layer.colorAdd.green),
            LayerChannel(layer.colorMult.blue, color.blue, layer.colorAdd.blue),
            LayerChannel(layer.colorMult.alpha, color.alpha, layer.colorAdd.alpha)};
}

bool Contains(const std::vector<std::string>& tags, const std::string& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool LayerQualifies(const DefinedLayer& layer, int pointSize,
                    const std::vector<std::string>& tags) {
    // A maxPointSize of -1 means no upper limit. Every required tag must be present and no
    // excluded tag may be.
    if (pointSize < layer.minPointSize) return false;
    if (layer.maxPointSize != -1 && pointSize > layer.maxPointSize) return false;
    for (const std::string& tag : layer.requiredTags)
        if (!Contains(tags, tag)) return false;
    for (const std::string& tag : layer.excludedTags)
        if (Contains(tags, tag)) return false;
    return true;
}

void PaintWhite(MemoryImage& image) {
    uint32_t* pixels = image.GetPixels();
    const int64_t count = int64_t(image.GetWidth()) * image.GetHeight();
    for (int64_t i = 0; i < count; ++i)
        pixels[i] |= 0x00FFFFFFu;
    image.MarkPixelsChanged();
}

} // namespace

// An owned (scaled) sheet is deep-copied, so copies never share one. A borrowed layer image stays
// shared.
ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : baseLayer(other.baseLayer),
      image(other.ownsImage && other.image ? std::make_shared<MemoryImage>(*other.image)
                                           : other.image),
      ownsImage(other.ownsImage), charRects(other.charRects) {}

ActiveFontLayer& ActiveFontLayer::operator=(const ActiveFontLayer& other) {
    if (this != &other) {
        // Copying first and then moving the parts in leaves this object unchanged if the copy
        // throws.
        ActiveFontLayer copy(other);
        baseLayer = copy.baseLayer;
        image = std::move(copy.image);
        ownsImage = copy.ownsImage;
        charRects = copy.charRects;
    }
    return *this;
}

ImageFont::ImageFont(FontHost* host, const std::string& descriptorFile)
    : fontData_(std::make_shared<FontData>()) {
    fontData_->Load(host, descriptorFile);
    pointSize_ = fontData_->GetDefaultPointSize();
    Prepare();
}

ImageFont::ImageFont(std::shared_ptr<MemoryImage> image, const std::string& descriptorFile)
    : fontData_(std::make_shared<FontData>()) {
    fontData_->LoadPlainFormat(std::move(image), descriptorFile);
    pointSize_ = fontData_->GetDefaultPointSize();
    Prepare();
}

ImageFont::ImageFont(std::shared_ptr<FontData> data) : fontData_(std::move(data)) {
    pointSize_ = fontData_->GetDefaultPointSize();
    Prepare();
}

ImageFont::ImageFont(const ImageFont& other) = default;
ImageFont::~ImageFont() = default;

std::unique_ptr<Font> ImageFont::Duplicate() const {
    return std::make_unique<ImageFont>(*this);
}

int ImageFont::GetAscent() const {
    Prepare();
    return builtAscent_;
}

int ImageFont::GetAscentPadding() const {
    Prepare();
    return builtAscentPadding_;
}

int ImageFont::GetDescent() const {
    Prepare();
    return builtHeight_ - builtAscent_;
}

int ImageFont::GetHeight() const {
    Prepare();
    return builtHeight_;
}

int ImageFont::GetLineSpacingOffset() const {
    Prepare();
    return builtLineSpacingOffset_;
}

int ImageFont::GetLineSpacing() const {
    Prepare();
    return builtHeight_ + builtLineSpacingOffset_;
}

void ImageFont::SetPointSize(int pointSize) {
    pointSize_ = pointSize;
    Invalidate();
}

void ImageFont::SetScale(double scale) {
    scale_ = scale;
    Invalidate();
}

int ImageFont::GetDefaultPointSize() const {
    return fontData_->GetDefaultPointSize();
}

bool ImageFont::AddTag(const std::string& tag) {
    // A duplicate tag is refused without touching the cached layers.
    if (HasTag(tag)) return false;
    tags_.push_back(tag);
    Invalidate();
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag) {
    const auto found = std::find(tags_.begin(), tags_.end(), tag);
    if (found == tags_.end()) return false;
    tags_.erase(found);
    Invalidate();
    return true;
}

bool ImageFont::HasTag(const std::string& tag) const {
    return Contains(tags_, tag);
}

std::string ImageFont::LookupDefinition(const std::string& name) const {
    return fontData_->LookupDefinition(name);
}

void ImageFont::SetForceScaledImagesWhite(bool on) {
    forceScaledImagesWhite_ = on;
    Invalidate();
}

const std::vector<ActiveFontLayer>& ImageFont::ActiveLayers() const {
    Prepare();
    return activeLayers_;
}

void ImageFont::Prepare() const {
    // Rebuild runs once and then the cached result is reused. The flag is set even when Rebuild
    // returned early on uninitialised font data.
    if (activeLayersValid_) return;
    Rebuild();
    activeLayersValid_ = true;
}

// Rebuilds unconditionally, even when the cache is already valid.
void ImageFont::BuildLayerInstances() {
    Rebuild();
    activeLayersValid_ = true;
}

void ImageFont::Rebuild() const {
    // With uninitialised data, the previous layers and metrics are kept.
    if (!fontData_->IsInitialised()) return;
    activeLayers_.clear();
    builtAscent_ = 0;
    builtAscentPadding_ = 0;
    builtHeight_ = 0;
    builtLineSpacingOffset_ = 0;

    for (const DefinedLayer& layer : fontData_->Layers()) {
        if (!LayerQualifies(layer, pointSize_, tags_)) continue;
        ActiveFontLayer active;
        active.baseLayer = &layer;
        double numerator = scale_;
        double denominator = 1;
        // A layer is scaled when scale_ is not 1, or when it has a design point size different
        // from the font's. A pointSize of 0 means the layer ignores point size and only scale_
        // applies.
        const bool scaled =
            scale_ != 1.0 || (layer.pointSize != 0 && layer.pointSize != pointSize_);
        // For example, layer size 12, font size 18 and scale 1 give 18 / 12 = 1.5.
        if (layer.pointSize != 0) {
            numerator = pointSize_ * scale_;
            denominator = layer.pointSize;
        }
        if (scaled && layer.image != nullptr) {
            int64_t totalWidth = 0;
            int64_t tallest = 0;
            // All 256 glyphs are laid side by side in one row, each start x capped at the image
            // side limit. The sheet is as tall as the tallest scaled glyph.
            for (size_t c = 0; c < 256; ++c) {
                const Rect& source = layer.charData[c].imageRect;
                const int width = std::max(0, Truncate(numerator * source.width / denominator));
                const int height = std::max(0, Truncate(numerator * source.height / denominator));
                active.charRects[c] = {int(std::min(totalWidth, kMaxImageSide)), 0, width, height};
                totalWidth += width;
                tallest = std::max<int64_t>(tallest, height);
            }
            auto sheet = std::make_shared<MemoryImage>();
            // A sheet beyond the image limit leaves the layer inactive.
            if (!ImageSizeAllowed(totalWidth, tallest) ||
                !sheet->Create(int(totalWidth), int(tallest)))
                continue;
            Graphics g(*sheet);
            for (size_t c = 0; c < 256; ++c) {
                const Rect& source = layer.charData[c].imageRect;
                // Glyphs with an empty source, or scaled down to nothing, are left blank.
                if (source.IsEmpty() || active.charRects[c].IsEmpty()) continue;
                g.DrawImage(*layer.image, active.charRects[c], source);
            }
            if (forceScaledImagesWhite_) PaintWhite(*sheet);
            sheet->ConvertToPalette();
            active.image = std::move(sheet);
            active.ownsImage = true;
        } else {
            // Unscaled: the layer's image and glyph rectangles are used as they are.
            numerator = scale_;
            denominator = 1;
            active.image = layer.image;
            for (size_t c = 0; c < 256; ++c)
                active.charRects[c] = layer.charData[c].imageRect;
        }

        const double factor = numerator / denominator;
        // A zero height falls back to the layer's default height.
        const int layerHeight = layer.height != 0 ? layer.height : layer.defaultHeight;
        // Ascent and height are the maximum over active layers and line-spacing offset is the
        // maximum, while ascent padding is the minimum. The first active layer seeds padding and
        // offset.
        builtAscent_ = std::max(builtAscent_, Truncate(factor * layer.ascent));
        builtHeight_ = std::max(builtHeight_, Truncate(factor * layerHeight));
        const int padding = Truncate(factor * layer.ascentPadding);
        const int lineSpacing = Truncate(factor * layer.lineSpacingOffset);
        if (activeLayers_.empty()) {
            builtAscentPadding_ = padding;
            builtLineSpacingOffset_ = lineSpacing;
        } else {
            builtAscentPadding_ = std::min(builtAscentPadding_, padding);
            builtLineSpacingOffset_ = std::max(builtLineSpacingOffset_, lineSpacing);
        }
        activeLayers_.push_back(std::move(active));
    }
}

// The advance of c after previous is the glyph width plus kerning, where kerning is the pair
// offset plus layer spacing, all scaled. It is taken as the widest over all active layers. For
// example, layer size 10, font size 20, scale 1, width 6 and kerning 1 give 12 + 2 = 14. A
// previous of 0 means no kerning.
int ImageFont::CharAdvanceKerned(char c, char previous) {
    Prepare();
    const uint8_t mapped = fontData_->MapChar(uint8_t(c));
    const uint8_t before = previous == 0 ? 0 : fontData_->MapChar(uint8_t(previous));
    int widest = 0;
    for (const ActiveFontLayer& active : activeLayers_) {
        const DefinedLayer& layer = *active.baseLayer;
        const int64_t kerning =
            before == 0 ? 0
                        : int64_t(layer.charData[before].kerningOffsets[mapped]) + layer.spacing;
        int width = 0;
        int kern = 0;
        if (layer.pointSize != 0) {
            const double size = pointSize_ * scale_;
            width = Truncate(layer.charData[mapped].width * size / layer.pointSize);
            kern = before == 0 ? 0 : Truncate(size * double(kerning) / layer.pointSize);
        } else {
            width = Truncate(layer.charData[mapped].width * scale_);
            kern = before == 0 ? 0 : Truncate(double(kerning) * scale_);
        }
        widest = std::max(widest, Saturate(int64_t(width) + kern));
    }
    return widest;
}

int ImageFont::CharWidth(char c) {
    return CharAdvanceKerned(c, 0);
}

int ImageFont::StringWidth(const std::string& text) {
    int64_t width = 0;
    char previous = 0;
    // The text is converted to font characters first, so measuring matches DrawStringCore.
    for (char c : ToFontChars(text)) {
        width += CharAdvanceKerned(c, previous);
        previous = c;
    }
    return Saturate(width);
}

void ImageFont::DrawString(Graphics& g, int x, int y, const std::string& text, const Color& color,
                           const Rect& clipRect) {
    DrawStringCore(g, x, y, text, color, clipRect, nullptr, nullptr);
}

// The queue lock is held for the whole call, so only one string is queued and replayed at a time.
// Each character queues one glyph per active layer. rects, when given, receives each glyph's
// destination rectangle, and widthOut the total pen advance. The clip rectangle is not used.
void ImageFont::DrawStringCore(Graphics& g, int x, int y, const std::string& text,
                               const Color& color, const Rect& /*clipRect*/,
                               std::vector<Rect>* rects, int* widthOut) {
    GlyphQueue& queue = TheGlyphQueue();
    const std::lock_guard hold(queue.lock);
    if (widthOut != nullptr) *widthOut = 0;
    if (!fontData_->IsInitialised()) return;
    Prepare();
    const bool oldColorize = g.GetColorizeImages();
    // Colorizing lets each glyph's layer colour modulate the sheet's pixels.
    g.SetColorizeImages(true);
    if (rects != nullptr) rects->clear();

    const std::string chars = ToFontChars(text);
    int64_t pen = x;
    for (size_t i = 0; i < chars.size(); ++i) {
        const uint8_t c = fontData_->MapChar(uint8_t(chars[i]));
        // Kerning here uses the pair with the next character, the same pair CharAdvanceKerned
        // reads from the previous one.
        const uint8_t next = i + 1 < chars.size() ? fontData_->MapChar(uint8_t(chars[i + 1])) : 0;
        int64_t nextPen = pen;
        for (const ActiveFontLayer& active : activeLayers_) {
            const DefinedLayer& layer = *active.baseLayer;
            const FontCharData& data = layer.charData[c];
            const double s = layer.pointSize != 0 ? scale_ * pointSize_ / layer.pointSize : scale_;
            const int destX = Saturate(pen + Truncate(s * (double(data.offsetX) + layer.offsetX)));
            // y is the baseline. The glyph top sits the scaled layer ascent above it, less the
            // glyph and layer vertical offsets.
            const int destY = Saturate(
                int64_t(y) - Truncate(s * (double(layer.ascent) - data.offsetY - layer.offsetY)));
            const int advance = Truncate(s * data.width);
            const int kern =
                next == 0 ? 0 : Truncate(s * (double(data.kerningOffsets[next]) + layer.spacing));
            const Rect& source = active.charRects[c];
            const int order =
                int(std::clamp<int64_t>(int64_t(data.order) + layer.baseOrder, -128, 127));
            // A glyph that is not queued still contributes its rectangle and advance.
            if (queue.count < GlyphQueue::kMaxCommands && active.image != nullptr) {
                queue.buckets[size_t(order + 128)].push_back({active.image.get(), destX, destY,
                                                              source, LayerColor(layer, color),
                                                              layer.drawMode});
                ++queue.count;
            }
            if (rects != nullptr) rects->push_back({destX, destY, source.width, source.height});
            // The pen moves by the widest layer's advance plus kerning.
            nextPen = std::max<int64_t>(nextPen, pen + advance + kern);
        }
        pen = nextPen;
    }

    const Color oldColor = g.GetColor();
    // Buckets replay from lowest order to highest, so higher orders are drawn on top. Each glyph's
    // draw mode is set and then restored.
    for (std::vector<GlyphCommand>& bucket : queue.buckets) {
        for (const GlyphCommand& glyph : bucket) {
            const DrawMode oldMode = g.GetDrawMode();
            if (glyph.drawMode != -1) g.SetDrawMode(DrawMode(glyph.drawMode));
            g.SetColor(glyph.color);
            g.DrawImage(*glyph.image, glyph.x, glyph.y, glyph.source);
            g.SetDrawMode(oldMode);
        }
        // Emptied during replay, so the next string starts with an empty queue.
        bucket.clear();
    }
    queue.count = 0;
    g.SetColor(oldColor);
    g.SetColorizeImages(oldColorize);
    // Reports the pen travel, saturated to the int range.
    if (widthOut != nullptr) *widthOut = Saturate(pen - x);
}

} // namespace Quilo
