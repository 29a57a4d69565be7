// ImageFont: a Font drawn from bitmap glyph sheets described by a FontData (a font
// descriptor, or the older plain format). It picks the data's layers that match its
// point size and tags (the active layers), scales their glyph sheets once per change of
// point size, scale or tags, measures strings with per-layer kerning and spacing, and
// draws a string by queueing one glyph per character and layer and replaying the queue
// by drawing order, so that e.g. every outline glyph lies under every fill glyph.
//
// Ownership: the FontData is shared with every Duplicate; scaled glyph sheets belong to
// the font's active layers; glyph sheets loaded by the descriptor are shared with the
// host's image cache. A descriptor that failed to load leaves a font that measures every
// string as 0 and draws nothing. Drawing is serialised by one process-wide lock.
#pragma once

#include "graphics/Font.h"
#include "graphics/FontData.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Quilo {

class FontHost;
class MemoryImage;
// A font layer chosen for the current point size and tags, its sheet scaled to that size.
struct ActiveFontLayer {
    ActiveFontLayer() = default;
    // A scaled sheet owned by the layer is copied, so copies never share mutable pixels.
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer& other);

    const DefinedLayer* baseLayer = nullptr; // the descriptor's layer (owned by the font data)
    std::shared_ptr<MemoryImage> image; // the layer's own sheet, or a scaled one we own
    bool ownsImage = false;             // image is a scaled copy of this layer's own
    std::array<Rect, 256> charRects{}; // each character's rectangle in image
};

class ImageFont : public Font {
  public:
    // Loads the descriptor (errors go to host->ShowError; host may be null).
    ImageFont(FontHost* host, const std::string& descriptorFile);
    // The older format: glyphs side by side in image, widths from a text file.
    ImageFont(std::shared_ptr<MemoryImage> image, const std::string& descriptorFile);
    // A font on data loaded elsewhere (shared).
    explicit ImageFont(std::shared_ptr<FontData> data);
    // Shares the font data; copies the point size, scale and tags.
    ImageFont(const ImageFont& other);
    ImageFont& operator=(const ImageFont&) = delete;
    ~ImageFont() override;

    int GetAscent() const override;
    int GetAscentPadding() const override;
    int GetDescent() const override;
    int GetHeight() const override;
    int GetLineSpacingOffset() const override;
    int GetLineSpacing() const override;
    int StringWidth(const std::string& text) override;
    int CharWidth(char c) override;
    int CharAdvanceKerned(char c, char previous) override;
    void DrawString(Graphics& g, int x, int y, const std::string& text, const Color& color,
                    const Rect& clipRect) override;
    // A copy sharing this font's data, with its point size, scale, tags and flags.
    std::unique_ptr<Font> Duplicate() const override;

    // Chooses the active layers and computes the metrics (called through Prepare).
    virtual void BuildLayerInstances();
    // Draws text with its baseline at y; fills rects (when given) with each glyph's
    // destination and widthOut (when given) with the pen's advance.
    virtual void DrawStringCore(Graphics& g, int x, int y, const std::string& text,
                                const Color& color, const Rect& clipRect, std::vector<Rect>* rects,
                                int* widthOut);

    // The size to draw at: layers are chosen by their point-size bounds and sheets scaled
    // from their native size (0: the descriptor's default).
    void SetPointSize(int pointSize);
    int GetPointSize() const { return pointSize_; }
    // A further scale factor on top of the point size (1.0 none).
    void SetScale(double scale);
    double GetScale() const { return scale_; }
    // The descriptor's own point size.
    int GetDefaultPointSize() const;
    // False when the tag is already there (nothing changes).
    bool AddTag(const std::string& tag);
    // False when the tag is not there.
    bool RemoveTag(const std::string& tag);
    // True when the tag was added (tags choose layers: bold, shadow, ...).
    bool HasTag(const std::string& tag) const;
    // The descriptor's define of that name written back as text, or "".
    std::string LookupDefinition(const std::string& name) const;
    // Rebuilds the active layers when a setting changed since the last build.
    void Prepare() const;
    // Scaled glyph sheets become white with their alpha kept (for tinting).
    void SetForceScaledImagesWhite(bool on);

    // False when the descriptor failed to load (the font then draws nothing).
    bool IsLoaded() const { return fontData_->IsInitialised(); }
    // The layers drawn at the current settings, bottom first.
    const std::vector<ActiveFontLayer>& ActiveLayers() const;

  private:
    // Builds the layers and metrics into the mutable cache below (they are a cache of
    // point size, scale and tags, so metric getters may refresh them).
    void Rebuild() const;
    void Invalidate() { activeLayersValid_ = false; }

    std::shared_ptr<FontData> fontData_;
    int pointSize_ = 0;
    std::vector<std::string> tags_;
    double scale_ = 1.0;
    bool forceScaledImagesWhite_ = false;
    mutable bool activeLayersValid_ = false;
    mutable std::vector<ActiveFontLayer> activeLayers_;
    mutable int builtAscent_ = 0;
    mutable int builtAscentPadding_ = 0;
    mutable int builtHeight_ = 0;
    mutable int builtLineSpacingOffset_ = 0;
};

} // namespace Quilo
