// DDImage: a MemoryImage that the display presents (the screen image) or that may live
// in a display surface. Our display draws every frame in software, so all drawing takes
// the MemoryImage path; DDImage adds the mirrored blits only display images offer.
// The display it belongs to is borrowed and may be none.
#pragma once

#include "graphics/MemoryImage.h"

namespace Quilo {

class DDInterface;

class DDImage : public MemoryImage {
  public:
    explicit DDImage(DDInterface* display = nullptr);
    DDImage(const DDImage& other) = default;

    DDInterface* GetDisplay() const { return display_; }

    // As Blt, with the source mirrored left to right.
    void BltFlipped(Image& src, int x, int y, const Rect& srcRect, const Color& color,
                    DrawMode mode) override;
    // As StretchBlt, with the source mirrored left to right.
    void StretchBltFlipped(Image& src, const Rect& destRect, const Rect& srcRect,
                           const Rect& clipRect, const Color& color, DrawMode mode,
                           bool fastStretch) override;

  private:
    DDInterface* display_;
};

} // namespace Quilo
