// DDImage: a MemoryImage that the display presents (the screen image). It draws in
// software, or, once the display hands it a GpuDrawer (acceleration on), on the 3-D
// device: fills, hard lines and blits (plain, colourised, additive, mirrored, stretched)
// become textured triangles in the drawer's render target, and every other operation takes the
// software path on pixels brought back from the device. The two copies are kept in step
// lazily: GetPixels reads the device's picture back when the device drew since, and the
// next device operation uploads the pixels when software changed them since (seen by the
// bits-changed count). DDImage adds the mirrored blits only display images offer. The
// display and the drawer are borrowed; either may be none.
#pragma once

#include "graphics/MemoryImage.h"

#include <utility>

namespace Quilo {

class DDInterface;
class GpuDrawer;

class DDImage : public MemoryImage {
  public:
    // An image of the display (borrowed; it must outlive the image), or a plain software
    // image without one.
    explicit DDImage(DDInterface* display = nullptr);
    // The copy draws in software, with the pixels as last brought back.
    DDImage(const DDImage& other);

    // The display given to the constructor, or null.
    DDInterface* GetDisplay() const { return display_; }

    // Draws through the drawer from now on (null: in software). The pixels drawn so far
    // carry over either way.
    void SetDrawer(GpuDrawer* drawer);
    // True while a drawer is set.
    bool IsDrawnOnDevice() const { return drawer_ != nullptr; }
    // Sends pixels changed in software to the device, so that its picture is whole (before
    // presenting it). False when the device failed.
    bool CommitToDevice();
    // Whether the device's picture changed (drawn on, or sent from the pixels) since the
    // last call; clears it.
    bool TakeDeviceChange() { return std::exchange(deviceChanged_, false); }

    // As MemoryImage::GetPixels, reading the device's picture back first when it was
    // drawn there.
    uint32_t* GetPixels() override;

    // --- Drawing operations: on the device when a drawer is set, else in software ---
    void FillRect(const Rect& rect, const Color& color, DrawMode mode) override;
    void ClearRect(const Rect& rect) override;
    // Hard lines; the antialiased DrawSmoothLine stays in software.
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color,
                  DrawMode mode) override;
    void Blt(Image& src, int x, int y, const Rect& srcRect, const Color& color,
             DrawMode mode) override;
    void StretchBlt(Image& src, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                    const Color& color, DrawMode mode, bool fastStretch) override;
    // As Blt, with the source mirrored left to right.
    void BltFlipped(Image& src, int x, int y, const Rect& srcRect, const Color& color,
                    DrawMode mode) override;
    // As StretchBlt, with the source mirrored left to right.
    void StretchBltFlipped(Image& src, const Rect& destRect, const Rect& srcRect,
                           const Rect& clipRect, const Color& color, DrawMode mode,
                           bool fastStretch) override;

  protected:
    // Not while the display has its alpha blending switched off.
    bool BlendsAlpha() const override;

  private:
    // The drawer, when there is one that works and holds the current picture.
    GpuDrawer* ReadyDrawer();
    void MarkDeviceDrew() {
        deviceAhead_ = true;
        deviceChanged_ = true;
    }
    // Blt on the device; false when the software path must draw it.
    bool BltOnDevice(Image& src, int x, int y, const Rect& srcRect, const Color& color,
                     DrawMode mode, bool mirrored);
    bool StretchOnDevice(Image& src, const Rect& destRect, const Rect& srcRect,
                         const Rect& clipRect, const Color& color, bool fastStretch);

    DDInterface* display_;
    GpuDrawer* drawer_ = nullptr;
    // The device drew since the pixels were last brought back.
    bool deviceAhead_ = false;
    // The device's picture is not the pixels' (new drawer): upload before drawing.
    bool deviceStale_ = false;
    // The device's picture changed since TakeDeviceChange.
    bool deviceChanged_ = true;
    // The bits-changed count when the pixels and the device last held the same picture.
    int deviceCount_ = 0;
};

} // namespace Quilo
