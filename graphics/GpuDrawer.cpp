/*
 * Keeps the picture in a device texture made as a target and turns fills, line pixels, clears and
 * image blits into batches of textured triangles, built in the shared vertices_ buffer and sent
 * through Draw. Source images become textures cached by texture key in textures_ and uploaded
 * again only when the image's change counter moves. texturesLock_ guards the cache because
 * DropTexture may run on another thread. DropTexture parks textures in dropped_, and
 * FreeDroppedTextures destroys them at the start of TextureFor and ReadBack. Failing draws,
 * uploads, read-backs and presents go through Fail, which records the first device error and
 * latches failed_. From then on Draw, Blt, StretchNearest and Present return false without
 * drawing.
 */
#include "graphics/GpuDrawer.h"

#include "graphics/MemoryImage.h"

#include <algorithm>
#include <utility>

namespace Quilo {

namespace {

// Two triangles covering (x0, y0) .. (x1, y1), texture coordinates (u0, v0) .. (u1, v1).
// Pixel edges lie on whole coordinates, so a quad on whole numbers covers exactly the
// pixels whose centres lie inside it, as the software loops do.
void AddQuad(std::vector<GpuVertex>& vertices, float x0, float y0, float x1, float y1, float u0,
             float v0, float u1, float v1, uint32_t argb) {
    // Two triangles share the top-left to bottom-right diagonal, six vertices per quad, which is
    // why Draw passes size / 3 as the triangle count.
    const GpuVertex topLeft{x0, y0, argb, u0, v0};
    const GpuVertex topRight{x1, y0, argb, u1, v0};
    const GpuVertex bottomRight{x1, y1, argb, u1, v1};
    const GpuVertex bottomLeft{x0, y1, argb, u0, v1};
    vertices.insert(vertices.end(),
                    {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
}

// Packs the colour as 0xAARRGGBB; for example alpha 128, red 255, green 0, blue 16 gives
// 0x80FF0010.
uint32_t Argb(const Color& color) {
    return uint32_t(color.alpha) << 24 | uint32_t(color.red) << 16 | uint32_t(color.green) << 8 |
           uint32_t(color.blue);
}

} // namespace

std::unique_ptr<GpuDrawer> GpuDrawer::Create(GpuDevice& device, int width, int height,
                                             std::string& error) {
    GpuTexture target = device.MakeTexture(width, height, true);
    // The target is cleared to 0, transparent black in 0xAARRGGBB, and error is written only on
    // failure.
    if (!target || !device.Clear(target.get(), 0)) {
        error = device.LastError();
        return nullptr;
    }
    return std::unique_ptr<GpuDrawer>(new GpuDrawer(device, std::move(target), width, height));
}

GpuDrawer::GpuDrawer(GpuDevice& device, GpuTexture target, int width, int height)
    : device_(device), target_(std::move(target)), width_(width), height_(height) {}

GpuDrawer::~GpuDrawer() = default;

bool GpuDrawer::Fail() {
    // Only the first failure's reason is kept. Fail always returns false, so callers can write `ok
    // || Fail()`.
    if (!failed_) lastError_ = device_.LastError();
    failed_ = true;
    return false;
}

void GpuDrawer::DropTexture(const MemoryImage& image) {
    const std::lock_guard hold(texturesLock_);
    const auto found = textures_.find(image.GetTextureKey());
    if (found == textures_.end()) return;
    // The texture is moved to dropped_ rather than destroyed here, so the device frees it on the
    // drawing thread. An unknown key does nothing.
    dropped_.push_back(std::move(found->second.texture));
    textures_.erase(found);
}

void GpuDrawer::FreeDroppedTextures() {
    std::vector<GpuTexture> freed;
    {
        const std::lock_guard hold(texturesLock_);
        // The swap happens under the lock, but the textures are destroyed when freed goes out of
        // scope after the lock is released, so device frees never hold texturesLock_.
        freed.swap(dropped_);
    }
}

size_t GpuDrawer::TextureBytes() const {
    const std::lock_guard hold(texturesLock_);
    // The target counts at 4 bytes per pixel, so 800 x 600 gives 1,920,000 bytes before any image
    // entries are added.
    size_t bytes = size_t(width_) * size_t(height_) * 4;
    for (const auto& entry : textures_)
        bytes += entry.second.bytes;
    return bytes;
}

SDL_Texture* GpuDrawer::TextureFor(MemoryImage& image) {
    FreeDroppedTextures();
    const std::lock_guard hold(texturesLock_);
    // operator[] makes an empty entry for a new key. Both failure paths below erase it, so no
    // entry without a texture survives.
    ImageTexture& entry = textures_[image.GetTextureKey()];
    const int changed = image.GetBitsChangedCount();
    // On a cache hit nothing is uploaded. A freshly made entry has no texture, so it is always
    // uploaded once even when the counter is 0.
    if (entry.texture && entry.bitsChangedCount == changed) return entry.texture.get();
    if (!entry.texture) {
        entry.texture = device_.MakeTexture(image.GetWidth(), image.GetHeight(), false);
        if (!entry.texture) {
            // Too large for the device, most likely: this image stays in software.
            textures_.erase(image.GetTextureKey());
            return nullptr;
        }
        entry.bytes = size_t(image.GetWidth()) * size_t(image.GetHeight()) * 4;
    }
    // A palettised image keeps its form: its expanded colours are what the blits read.
    const uint32_t* pixels = image.IsPalettised() ? image.GetExpandedColors() : image.GetPixels();
    // Row pitch is width * 4 bytes, one 32-bit word per pixel.
    if (!device_.Upload(entry.texture.get(), pixels, image.GetWidth() * 4)) {
        textures_.erase(image.GetTextureKey());
        Fail();
        return nullptr;
    }
    // The counter is recorded only after a successful upload, so a failed one is retried next
    // time.
    entry.bitsChangedCount = changed;
    return entry.texture.get();
}

bool GpuDrawer::Draw(SDL_Texture* source, const std::vector<GpuVertex>& vertices, GpuBlend blend,
                     const Rect* clip) {
    if (failed_) return false;
    // Three vertices per triangle. The clip, when given, goes to the device as x, y, width,
    // height.
    const bool drawn = clip ? device_.DrawTriangles(target_.get(), source, vertices.data(),
                                                    int(vertices.size() / 3), blend, clip->x,
                                                    clip->y, clip->width, clip->height)
                            : device_.DrawTriangles(target_.get(), source, vertices.data(),
                                                    int(vertices.size() / 3), blend);
    return drawn || Fail();
}

void GpuDrawer::FillRect(const Rect& area, const Color& color) {
    if (area.IsEmpty() || color.alpha == 0) return;
    vertices_.clear();
    AddQuad(vertices_, float(area.x), float(area.y), float(area.x + area.width),
            float(area.y + area.height), 0, 0, 0, 0, Argb(color));
    // No source texture, so the vertex colour alone is drawn. An opaque colour replaces; anything
    // else is alpha blended.
    Draw(nullptr, vertices_, color.alpha == 255 ? GpuBlend::Replace : GpuBlend::Alpha);
}

void GpuDrawer::PlotLinePixels(const std::vector<Rect>& pixels, const Color& color, DrawMode mode) {
    if (pixels.empty() || color.alpha == 0) return;
    vertices_.clear();
    for (const Rect& pixel : pixels)
        AddQuad(vertices_, float(pixel.x), float(pixel.y), float(pixel.x + pixel.width),
                float(pixel.y + pixel.height), 0, 0, 0, 0, Argb(color));
    // Additive mode wins over alpha. Otherwise alpha 255 replaces and, for example, alpha 128
    // blends.
    const GpuBlend blend = mode == DrawMode::Additive ? GpuBlend::Additive
                           : color.alpha == 255       ? GpuBlend::Replace
                                                      : GpuBlend::Alpha;
    Draw(nullptr, vertices_, blend);
}

void GpuDrawer::ClearRect(const Rect& area) {
    if (area.IsEmpty()) return;
    vertices_.clear();
    AddQuad(vertices_, float(area.x), float(area.y), float(area.x + area.width),
            float(area.y + area.height), 0, 0, 0, 0, 0);
    // A zero colour with Replace writes transparent black whatever was there.
    Draw(nullptr, vertices_, GpuBlend::Replace);
}

bool GpuDrawer::Blt(MemoryImage& source, const Rect& to, const Rect& from, const Color& color,
                    DrawMode mode, bool mirrored) {
    if (failed_) return false;
    SDL_Texture* texture = TextureFor(source);
    if (!texture) return false;
    const float width = float(source.GetWidth());
    const float height = float(source.GetHeight());
    // Texture coordinates are normalised: from.x 16, width 32 on a 64-wide image gives u0 0.25 and
    // u1 0.75. Mirroring swaps them to 0.75 .. 0.25, so each row is read right to left.
    float u0 = float(from.x) / width;
    float u1 = float(from.x + from.width) / width;
    if (mirrored) std::swap(u0, u1);
    vertices_.clear();
    AddQuad(vertices_, float(to.x), float(to.y), float(to.x + to.width), float(to.y + to.height),
            u0, float(from.y) / height, u1, float(from.y + from.height) / height, Argb(color));
    // Texels carry their own alpha, so a blit blends rather than replaces even at full colour
    // alpha.
    return Draw(texture, vertices_,
                mode == DrawMode::Additive ? GpuBlend::Additive : GpuBlend::Alpha);
}

bool GpuDrawer::StretchNearest(MemoryImage& source, const Rect& destRect, const Rect& from,
                               const Rect& clip, const Color& color) {
    if (failed_) return false;
    SDL_Texture* texture = TextureFor(source);
    if (!texture) return false;
    const float width = float(source.GetWidth());
    const float height = float(source.GetHeight());
    // The software path samples at the output pixel's left (top) edge, the device at its
    // centre: moving the quad by half a pixel makes both take the same texel and still
    // covers the same pixels. A little less than half, so that a sample landing on a
    // texel edge rounds the software's way.
    constexpr float kShift = 0.5f - 1.0f / 256;
    vertices_.clear();
    AddQuad(vertices_, float(destRect.x) + kShift, float(destRect.y) + kShift,
            float(destRect.x + destRect.width) + kShift,
            float(destRect.y + destRect.height) + kShift, float(from.x) / width,
            float(from.y) / height, float(from.x + from.width) / width,
            float(from.y + from.height) / height, Argb(color));
    // destRect is not clipped here; the device limits output to clip.
    return Draw(texture, vertices_, GpuBlend::Alpha, &clip);
}

bool GpuDrawer::ReadBack(uint32_t* pixels) {
    FreeDroppedTextures();
    std::vector<uint32_t> read;
    if (!device_.ReadBack(target_.get(), width_, height_, read)) return Fail();
    // Frees parked textures first. pixels must hold width_ * height_ words.
    std::copy(read.begin(), read.end(), pixels);
    return true;
}

bool GpuDrawer::Upload(const uint32_t* pixels) {
    // Row pitch is width_ * 4 bytes.
    return device_.Upload(target_.get(), pixels, width_ * 4) || Fail();
}

bool GpuDrawer::Present(const GpuDevice::Placement& dest, MemoryImage* overlay,
                        const GpuDevice::Placement& overlayDest) {
    if (failed_) return false;
    // A null overlay, or one that cannot become a texture, sends no overlay texture to the device.
    SDL_Texture* overlayTexture = overlay ? TextureFor(*overlay) : nullptr;
    return device_.Present(target_.get(), dest, overlayTexture, overlayDest) || Fail();
}

} // namespace Quilo
