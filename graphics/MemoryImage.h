// MemoryImage: the software image. It keeps its picture in one of three forms: plain
// 0xAARRGGBB bits (width·height words plus the guard word kGuardWord), palettised (a
// 256-entry colour table and one index byte per pixel, no bits) or purged (only the
// premultiplied native copy). GetPixels always turns it back into plain bits. Derived
// buffers (native premultiplied copy, run-length alpha, run-length additive, the expanded
// colours of a palettised image) are caches: built lazily by their getters, dropped by
// MarkPixelsChanged. The image owns all of them.
//
// Every drawing operation of Image is implemented here in software (MemoryImageDraw*.cpp):
// it calls GetPixels once at the start and MarkPixelsChanged once at the end. A source
// that is not a MemoryImage is not drawn.
//
// Failure: sizes beyond the shared image limit (graphics/ImageLimits.h) or negative are refused:
// Create and SetPixels return false and leave the image unchanged; ConvertToPalette returns false
// and leaves plain bits.
#pragma once

#include "graphics/Image.h"
#include "graphics/NativeDisplay.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quilo {

class ImageRegistry;

class MemoryImage : public Image {
  public:
    // Written after the last pixel; a blit that overruns the array is caught by it.
    static constexpr uint32_t kGuardWord = 0x4BEEFADE;

    // An empty (0 by 0) image.
    MemoryImage();
    // A deep copy of the pixels and palette; caches are made again as needed.
    MemoryImage(const MemoryImage& other);
    ~MemoryImage() override;

    // The pixel array (width·height words then the guard word), made from the palette or
    // the native copy, or zero-filled, when absent. Never null. A display image may first
    // bring the pixels back from where it drew them.
    virtual uint32_t* GetPixels();
    // Frees the bits and takes the new size; the pixels appear, all 0, on the next
    // GetPixels. Both transparency flags become true.
    bool Create(int width, int height);
    // Copies width·height words from bits (not kept). Passing the image's own array does
    // nothing. commitBits recomputes the transparency flags at once.
    bool SetPixels(const uint32_t* bits, int width, int height, bool commitBits = true);
    // As SetPixels, taking over `bits` (width·height words) instead of copying them: a
    // decoded picture is then never held twice. Without room for the guard word the array
    // grows, which copies it once. On failure `bits` is left as it was.
    bool AdoptPixels(std::vector<uint32_t>&& bits, int width, int height, bool commitBits = true);
    // Sets every pixel to 0.
    void Clear();

    // Palettises when at most 256 distinct colours occur; exact, never approximated.
    bool ConvertToPalette();
    // True while the image is kept as a palette and indices.
    bool IsPalettised() const { return colorTable_ != nullptr; }
    // The 256 palette colours and the width·height indices; null when not palettised.
    const uint32_t* GetColorTable() const { return colorTable_.get(); }
    const uint8_t* GetColorIndices() const { return colorIndices_.get(); }
    // True while the plain pixel array exists.
    bool HasBits() const { return !bits_.empty(); }

    // Call after writing into GetPixels' array: the derived caches are dropped and the
    // transparency flags recomputed when next needed.
    void MarkPixelsChanged();
    // Recomputes HasTransparency and HasAlpha if the pixels changed and no mode is forced.
    void MaterialisePixels();
    // Some pixel is not fully opaque.
    bool HasTransparency() const { return hasTransparency_; }
    // Some pixel is partly transparent (alpha neither 0 nor 255).
    bool HasAlpha() const { return hasAlpha_; }
    // MarkPixelsChanged calls so far.
    int GetBitsChangedCount() const { return bitsChangedCount_; }
    // Fixes the transparency flags instead of computing them from the pixels.
    void SetSurfaceMode(bool hasTransparency, bool hasAlpha);
    // SetSurfaceMode fixed the transparency flags.
    bool IsSurfaceModeForced() const { return forcedMode_; }
    // Which derived caches exist now (for memory reports).
    bool HasNativeCopy() const { return nativeAlphaData_ != nullptr; }
    bool HasAlphaRuns() const { return alphaRuns_ != nullptr; }
    bool HasAdditiveRuns() const { return additiveRuns_ != nullptr; }
    bool HasExpandedColors() const { return expandedColors_ != nullptr; }
    // Unique to this image for the process's life (a copy gets its own): what a 3-D
    // display keys the texture it keeps for the image by, since addresses are reused.
    uint64_t GetTextureKey() const { return textureKey_; }

    // An image redrawn often (a canvas): reported as "Volatile" in image reports.
    void MarkVolatile(bool isVolatile) { volatile_ = isVolatile; }
    bool IsVolatile() const { return volatile_; }

    // Premultiplied copy in the display's layout: 256 entries when palettised, else one
    // word per pixel. Owned by the image, valid until the pixels change.
    const uint32_t* GetPremultipliedCopy(const NativeDisplay& display);
    // Run lengths of the alpha classes (0, 255, other): byte i tells how many pixels from
    // i on, within the row, share pixel i's class (capped at 255).
    const uint8_t* GetAlphaRuns();
    // As GetAlphaRuns for the classes "colour part of the native word is 0" / "is not".
    const uint8_t* GetAdditiveRuns(const NativeDisplay& display);
    // A palettised image's pixels as plain words (width·height, the palette looked up once),
    // so that blits from it copy and blend like from plain bits; null when not palettised.
    // It takes four bytes a pixel beside the index byte, and is dropped with the other caches.
    const uint32_t* GetExpandedColors();

    // Frees the plain pixels (and palette), keeping the display's copy to draw from;
    // GetPixels makes them again from it.
    void DropPixels();
    // Frees the display's copy and the run-length and expanded caches.
    void DropSoftwareCaches();
    // Frees the 3-D device's texture of the image.
    void DropTextureCaches();
    // DropSoftwareCaches and DropTextureCaches.
    void DropExtraCaches();
    // Frees the display's copy (bringing the pixels back first when it was all there was).
    void DropNativeCopy();
    // Re-applies the chosen memory form (palette, purged bits) after buffers were dropped.
    void Reinitialise();

    // --- Drawing operations, in software ---
    void FillRect(const Rect& rect, const Color& color, DrawMode mode) override;
    void ClearRect(const Rect& rect) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color,
                  DrawMode mode) override;
    void DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color) override;
    void FillSpansWithCoverage(const Span* spans, int count, const Color& color, DrawMode mode,
                               const uint8_t* coverage, int coverX, int coverY,
                               int coverWidth) override;
    void Blt(Image& src, int x, int y, const Rect& srcRect, const Color& color,
             DrawMode mode) override;
    void BltSubpixel(Image& src, float x, float y, const Rect& srcRect, const Rect& clipRect,
                     const Color& color, DrawMode mode) override;
    void BltTurned(Image& src, float x, float y, const Rect& srcRect, const Rect& clipRect,
                   const Color& color, DrawMode mode, double angle, float centerX,
                   float centerY) override;
    void StretchBlt(Image& src, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                    const Color& color, DrawMode mode, bool fastStretch) override;
    void BltTransformed(Image& src, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                        const Color& color, DrawMode mode, const Rect& srcRect,
                        bool blend) override;
    void BltTexturedTriangles(Image& src, const TriVertex (*triangles)[3], int count,
                              const Rect& clipRect, const Color& color, DrawMode mode, float tx,
                              float ty, bool blend) override;

  protected:
    // False: plain white blits onto this image draw each source pixel fully or not at all
    // (alpha 128 and up opaque), without blending.
    virtual bool BlendsAlpha() const { return true; }

  private:
    bool AllocateBits();
    // Frees the pixel array itself, not only its contents.
    void FreeBits() { std::vector<uint32_t>().swap(bits_); }
    // Textured triangles (u, v over the whole source) sampling only inside sampleLimits.
    void BltTriangles(MemoryImage& source, const TriVertex (*triangles)[3], int count,
                      const Rect& sampleLimits, const Rect& clipRect, const Color& color,
                      DrawMode mode, float tx, float ty, bool blend);
    void FreeDerived();

    // Empty when the pixels live only in the palette or the native copy.
    std::vector<uint32_t> bits_;
    int bitsChangedCount_ = 0;
    std::unique_ptr<uint32_t[]> colorTable_;
    std::unique_ptr<uint8_t[]> colorIndices_;
    bool forcedMode_ = false;
    bool hasTransparency_ = false;
    bool hasAlpha_ = false;
    bool volatile_ = false;
    bool purgeBits_ = false;
    bool wantPalette_ = false;
    std::unique_ptr<uint32_t[]> nativeAlphaData_;
    // The layout nativeAlphaData_ was built in, so that it converts back exactly.
    NativeDisplay nativeLayout_;
    std::unique_ptr<uint8_t[]> alphaRuns_;
    std::unique_ptr<uint8_t[]> additiveRuns_;
    std::unique_ptr<uint32_t[]> expandedColors_;
    bool bitsChanged_ = false;
    ImageRegistry* registry_ = nullptr;
    uint64_t textureKey_;
};

} // namespace Quilo
