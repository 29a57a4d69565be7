// GpuDrawer: the accelerated drawing route of the screen image. It keeps the picture in
// a render target of the 3-D device (platform/GpuDevice.h) and draws fills and image
// blits into it as textured triangles, with the blend modes that give the software
// path's result within rounding. Each source image is uploaded once as a texture and
// uploaded again only when its pixels changed; DropTexture forgets one image's texture,
// the destructor all of them. The drawer borrows the device, which must outlive it.
//
// Rectangles given to the drawing calls are already clipped to the target and the source.
// A failing device call makes the drawer Failed() for good (with the device's reason in
// LastError()); the caller then switches acceleration off. Main thread only, apart from
// DropTexture, which any thread may call (images may go away on the loading thread): the
// texture is then freed by the next drawing call.
#pragma once

#include "graphics/Color.h"
#include "graphics/DrawMode.h"
#include "graphics/Rect.h"
#include "platform/GpuDevice.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quilo {

class MemoryImage;

class GpuDrawer {
  public:
    // Null, with the reason in error, when the device cannot make a width x height target.
    static std::unique_ptr<GpuDrawer> Create(GpuDevice& device, int width, int height,
                                             std::string& error);
    ~GpuDrawer();
    GpuDrawer(const GpuDrawer&) = delete;
    GpuDrawer& operator=(const GpuDrawer&) = delete;

    // Blends the colour over the area (a colour of alpha 255 replaces the pixels).
    void FillRect(const Rect& area, const Color& color);
    // The pixels of a hard line (1 x 1 areas): the colour replaces them at alpha 255, is
    // blended below that, and added in additive mode.
    void PlotLinePixels(const std::vector<Rect>& pixels, const Color& color, DrawMode mode);
    // Sets the area to transparent black.
    void ClearRect(const Rect& area);
    // Draws from (a rectangle of source) at to (the same size), modulated by colour, in the
    // draw mode; mirrored reads each row of from right to left. False when the source
    // cannot become a texture (too large for the device): the caller draws in software.
    bool Blt(MemoryImage& source, const Rect& to, const Rect& from, const Color& color,
             DrawMode mode, bool mirrored);
    // Stretches from onto destRect sampling the nearest texel the way the software fast
    // stretch does (texel floor(from.x + j * step) for output column j), clipped to clip.
    bool StretchNearest(MemoryImage& source, const Rect& destRect, const Rect& from,
                        const Rect& clip, const Color& color);

    // The whole picture as 0xAARRGGBB words (width x height), and back.
    bool ReadBack(uint32_t* pixels);
    bool Upload(const uint32_t* pixels);
    // Shows the picture in the window of the device at dest, with the image (may be none)
    // over it at overlayDest.
    bool Present(const GpuDevice::Placement& dest, MemoryImage* overlay,
                 const GpuDevice::Placement& overlayDest);

    // Forgets the image's texture (any thread).
    void DropTexture(const MemoryImage& image);
    // Bytes held in textures, the picture included.
    size_t TextureBytes() const;

    // True once a device call failed (the display then goes back to software).
    bool Failed() const { return failed_; }
    // The device's reason for the first failure.
    const std::string& LastError() const { return lastError_; }

  private:
    struct ImageTexture {
        GpuTexture texture;
        int bitsChangedCount = 0;
        size_t bytes = 0;
    };

    GpuDrawer(GpuDevice& device, GpuTexture target, int width, int height);
    // The image's texture, uploaded again when its pixels changed; null on failure.
    SDL_Texture* TextureFor(MemoryImage& image);
    void FreeDroppedTextures();
    bool Draw(SDL_Texture* source, const std::vector<GpuVertex>& vertices, GpuBlend blend,
              const Rect* clip = nullptr);
    bool Fail();

    GpuDevice& device_;
    GpuTexture target_;
    int width_;
    int height_;
    // Keyed by the image's texture key. An image drops its entry when it goes away
    // through the image registry; the textures of images made without one stay until
    // the drawer goes or their owner calls DropTexture.
    std::unordered_map<uint64_t, ImageTexture> textures_;
    mutable std::mutex texturesLock_;
    // Dropped on another thread, freed on the main thread.
    std::vector<GpuTexture> dropped_;
    std::vector<GpuVertex> vertices_;
    bool failed_ = false;
    std::string lastError_;
};

} // namespace Quilo
