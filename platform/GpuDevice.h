// GpuDevice: the window's 3-D device, i.e. SDL's renderer for the window when SDL chose
// an accelerated one (OpenGL or whichever it picks). It tells who the adapter is and how
// much video memory its driver reports, makes textures (plain or render targets), draws
// textured triangles into a target with the blend modes our drawing needs, reads a
// target back and shows a target in the window. The window owns the device and its renderer;
// textures are owned by their GpuTexture handles and must go before the window. Failures come back
// as false or null with SDL's reason in LastError(). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace Quilo {
// Who the 3-D device is: SDL's back end, the driver's vendor and renderer strings.
struct GpuIdentity {
    std::string renderer; // SDL's name for its back end ("opengl", "software", ...)
    std::string vendor;   // the driver's vendor string, empty when it has none
    std::string device;   // the driver's renderer string ("llvmpipe (LLVM 15.0.6, ...)")
    bool accelerated = false; // SDL reports the renderer as hardware accelerated
};

// How a drawn colour (texture texel times vertex colour) meets the target.
enum class GpuBlend {
    Replace,  // the target takes the colour as it is
    Alpha,    // colour * alpha + target * (1 - alpha); the target's alpha stays
    Additive, // target + colour * alpha, clamped; the target's alpha stays
};
// One corner of a textured triangle: position, colour and texture coordinates.
struct GpuVertex {
    float x = 0;                // target pixels from the left
    float y = 0;                // target pixels from the top
    uint32_t argb = 0xFFFFFFFF; // modulates the texel
    float u = 0;                // texture x, 0 to 1 across the texture
    float v = 0;                // texture y, 0 to 1 down the texture
};
// Destroys an SDL texture (the deleter of GpuTexture).
struct GpuTextureDeleter {
    void operator()(SDL_Texture* texture) const; // SDL_DestroyTexture
};
// A texture that destroys itself; it must go before the window's renderer.
using GpuTexture = std::unique_ptr<SDL_Texture, GpuTextureDeleter>;

// The window's renderer as the accelerated drawing path uses it.
class GpuDevice {
  public:
    // Borrows the renderer; the window that owns it outlives the device.
    explicit GpuDevice(SDL_Renderer* renderer) : renderer_(renderer) {}

    // The back end and, where the driver tells them, its vendor and renderer strings.
    GpuIdentity Identity();
    // Free video memory in MB as the driver reports it (GL memory-info extensions); -1
    // when it does not tell.
    int AvailableVideoMemoryMb();
    // Whether the device takes textures of 0xAARRGGBB words.
    bool HasArgb8888Textures();
    // Whether the device takes textures of 16-bit 0xARGB words.
    bool HasArgb4444Textures();

    // A width x height 0xAARRGGBB texture, alpha blended by default; a target can be
    // drawn into. Null on failure.
    GpuTexture MakeTexture(int width, int height, bool target);
    // Replaces the whole texture's pixels with 0xAARRGGBB rows `pitchBytes` apart.
    bool Upload(SDL_Texture* texture, const uint32_t* argb, int pitchBytes);
    // Fills the whole target with one colour (no blending).
    bool Clear(SDL_Texture* target, uint32_t argb);
    // Draws triangles (three vertices each) of `source` (null: plain colour) into
    // `target`, clipped to (clipX, clipY, clipWidth, clipHeight) when clipWidth > 0. The
    // target stays bound afterwards, so that a run of draws into it is one batch.
    bool DrawTriangles(SDL_Texture* target, SDL_Texture* source, const GpuVertex* vertices,
                       int count, GpuBlend blend, int clipX = 0, int clipY = 0, int clipWidth = 0,
                       int clipHeight = 0);
    // The target's pixels as 0xAARRGGBB words, row by row.
    bool ReadBack(SDL_Texture* target, int width, int height, std::vector<uint32_t>& argb);

    // A rectangle of the window, in window pixels.
    struct Placement {
        int x = 0;      // left edge
        int y = 0;      // top edge
        int width = 0;  // pixels across
        int height = 0; // pixels down
    };
    // Shows the picture (a target) scaled into `dest` of the window, the rest black, with
    // the overlay (may be null) at `overlayDest` over it.
    bool Present(SDL_Texture* picture, const Placement& dest, SDL_Texture* overlay,
                 const Placement& overlayDest);
    // Frames shown by Present so far.
    int PresentCount() const { return presentCount_; }

    // SDL's reason for the last call that failed.
    const std::string& LastError() const { return lastError_; }

  private:
    bool Fail(const char* step);

    SDL_Renderer* renderer_;
    std::string lastError_;
    int presentCount_ = 0;
};

} // namespace Quilo
