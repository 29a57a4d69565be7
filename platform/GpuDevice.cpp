/*
 * Implements GpuDevice on top of an SDL_Renderer. Textures are ARGB8888 and sampled nearest. A
 * draw binds its target, sets the blend mode and clip, converts vertices to SDL_Vertex and calls
 * SDL_RenderGeometry. Questions about the adapter go straight to OpenGL through
 * SDL_GL_GetProcAddress, after a throw-away texture upload has made the renderer's context
 * current. Each failing step stores its name and SDL_GetError() in lastError_ through Fail, which
 * returns false so that calls can chain as "ok || Fail(step)".
 */
#include "platform/GpuDevice.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace Quilo {
namespace {

// The few OpenGL names the adapter questions need; asked through SDL so that we do not
// link the GL library ourselves.
constexpr unsigned kGlVendor = 0x1F00;
constexpr unsigned kGlRenderer = 0x1F01;
constexpr unsigned kGlExtensions = 0x1F03;
constexpr unsigned kGlNvxAvailableVidMemKb = 0x9049;
constexpr unsigned kGlAtiTextureFreeMemory = 0x87FC;
using GlGetString = const unsigned char* (*)(unsigned);
using GlGetIntegerv = void (*)(unsigned, int*);

// strncmp compares only the first six characters, so any back-end name beginning "opengl" (such as
// "opengles2") counts as OpenGL.
bool UsesOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && std::strncmp(info.name, "opengl", 6) == 0;
}

// SDL makes its renderer's GL context current only inside its own calls: one that does,
// on a throw-away texture, so that GL can be asked directly afterwards.
bool MakeContextCurrent(SDL_Renderer* renderer) {
    // A 1x1 static texture with one zero pixel uploaded at a pitch of 4 bytes. False if creating
    // or uploading it failed, or if no GL context is current afterwards.
    SDL_Texture* probe =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!probe) return false;
    const uint32_t pixel = 0;
    const bool current = SDL_UpdateTexture(probe, nullptr, &pixel, 4) == 0;
    SDL_DestroyTexture(probe);
    return current && SDL_GL_GetCurrentContext() != nullptr;
}

// Returns "" when glGetString cannot be found or returns null for `name`.
std::string GlText(unsigned name) {
    auto getString = reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(name) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The alpha channel uses ZERO and ONE, so the target's alpha stays as it was (src*0 + dst*1). The
// return after the switch covers values outside the enum.
SDL_BlendMode BlendModeFor(GpuBlend blend) {
    switch (blend) {
    case GpuBlend::Replace:
        return SDL_BLENDMODE_NONE;
    case GpuBlend::Alpha:
        return SDL_ComposeCustomBlendMode(
            SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
            SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    case GpuBlend::Additive:
        return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE,
                                          SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                          SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    }
    return SDL_BLENDMODE_NONE;
}

// False when the renderer's info cannot be read.
bool HasFormat(SDL_Renderer* renderer, Uint32 format) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == format) return true;
    return false;
}

} // namespace

void GpuTextureDeleter::operator()(SDL_Texture* texture) const {
    SDL_DestroyTexture(texture);
}

// Stores text such as "CreateTexture: <SDL's message>".
bool GpuDevice::Fail(const char* step) {
    lastError_ = std::string(step) + ": " + SDL_GetError();
    return false;
}

// On an info failure every field stays at its default. Vendor and device are filled only for GL
// back ends whose context could be made current.
GpuIdentity GpuDevice::Identity() {
    GpuIdentity identity;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return identity;
    identity.renderer = info.name;
    identity.accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    if (UsesOpenGl(renderer_) && MakeContextCurrent(renderer_)) {
        identity.vendor = GlText(kGlVendor);
        identity.device = GlText(kGlRenderer);
    }
    return identity;
}

// The buffer has room for four integers, because the ATI query writes more than one; the first is
// free kilobytes. With neither extension it stays -1. Example: 2097152 KB / 1024 = 2048 MB.
int GpuDevice::AvailableVideoMemoryMb() {
    if (!UsesOpenGl(renderer_) || !MakeContextCurrent(renderer_)) return -1;
    auto getIntegers = reinterpret_cast<GlGetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
    if (!getIntegers) return -1;
    const std::string extensions = GlText(kGlExtensions);
    int kilobytes[4] = {-1, -1, -1, -1};
    if (extensions.find("GL_NVX_gpu_memory_info") != std::string::npos) {
        getIntegers(kGlNvxAvailableVidMemKb, kilobytes);
    } else if (extensions.find("GL_ATI_meminfo") != std::string::npos) {
        getIntegers(kGlAtiTextureFreeMemory, kilobytes);
    }
    return kilobytes[0] < 0 ? -1 : kilobytes[0] / 1024;
}

bool GpuDevice::HasArgb8888Textures() {
    return HasFormat(renderer_, SDL_PIXELFORMAT_ARGB8888);
}

bool GpuDevice::HasArgb4444Textures() {
    return HasFormat(renderer_, SDL_PIXELFORMAT_ARGB4444);
}

// `target` picks SDL_TEXTUREACCESS_TARGET; without it the texture is static and filled by Upload.
GpuTexture GpuDevice::MakeTexture(int width, int height, bool target) {
    GpuTexture texture(SDL_CreateTexture(
        renderer_, SDL_PIXELFORMAT_ARGB8888,
        target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, width, height));
    if (!texture) {
        Fail("CreateTexture");
        return nullptr;
    }
    // Texels are taken whole: a 1:1 blit must copy, not filter.
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
    return texture;
}

bool GpuDevice::Upload(SDL_Texture* texture, const uint32_t* argb, int pitchBytes) {
    return SDL_UpdateTexture(texture, nullptr, argb, pitchBytes) == 0 || Fail("UpdateTexture");
}

// SDL takes r, g, b, a: 0x80FF0000 gives r=255, g=0, b=0, a=128. The target is unbound afterwards.
bool GpuDevice::Clear(SDL_Texture* target, uint32_t argb) {
    if (SDL_SetRenderTarget(renderer_, target) != 0) return Fail("SetRenderTarget");
    SDL_SetRenderDrawColor(renderer_, Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb),
                           Uint8(argb >> 24));
    const bool cleared = SDL_RenderClear(renderer_) == 0 || Fail("RenderClear");
    SDL_SetRenderTarget(renderer_, nullptr);
    return cleared;
}

bool GpuDevice::DrawTriangles(SDL_Texture* target, SDL_Texture* source, const GpuVertex* vertices,
                              int count, GpuBlend blend, int clipX, int clipY, int clipWidth,
                              int clipHeight) {
    // `count` counts triangles; zero or fewer draws nothing and succeeds.
    if (count <= 0) return true;
    if (SDL_SetRenderTarget(renderer_, target) != 0) return Fail("SetRenderTarget");
    const SDL_BlendMode mode = BlendModeFor(blend);
    // A textured draw blends by the texture's mode, a plain-colour draw by the renderer's draw
    // mode, so only the one in use is set.
    if (source) {
        if (SDL_SetTextureBlendMode(source, mode) != 0) return Fail("SetTextureBlendMode");
    } else if (SDL_SetRenderDrawBlendMode(renderer_, mode) != 0) {
        return Fail("SetRenderDrawBlendMode");
    }
    const SDL_Rect clip{clipX, clipY, clipWidth, clipHeight};
    // A clipWidth of 0 or less draws unclipped.
    SDL_RenderSetClipRect(renderer_, clipWidth > 0 ? &clip : nullptr);
    // Three vertices per triangle, so `vertices` must hold count * 3 entries.
    std::vector<SDL_Vertex> converted(size_t(count) * 3);
    for (size_t i = 0; i < converted.size(); ++i) {
        const GpuVertex& from = vertices[i];
        converted[i] = {{from.x, from.y},
                        {Uint8(from.argb >> 16), Uint8(from.argb >> 8), Uint8(from.argb),
                         Uint8(from.argb >> 24)},
                        {from.u, from.v}};
    }
    const bool drawn = SDL_RenderGeometry(renderer_, source, converted.data(),
                                          int(converted.size()), nullptr, 0) == 0 ||
                       Fail("RenderGeometry");
    // The clip is reset so that later draws are not clipped, while the target stays bound.
    SDL_RenderSetClipRect(renderer_, nullptr);
    return drawn;
}

bool GpuDevice::Present(SDL_Texture* picture, const Placement& dest, SDL_Texture* overlay,
                        const Placement& overlayDest) {
    // Binds the window itself and clears it black, so that whatever `dest` leaves uncovered shows
    // black.
    if (SDL_SetRenderTarget(renderer_, nullptr) != 0) return Fail("SetRenderTarget");
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The picture replaces what is under it: its own alpha means nothing on screen.
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    const SDL_Rect to{dest.x, dest.y, dest.width, dest.height};
    if (SDL_RenderCopy(renderer_, picture, nullptr, &to) != 0) return Fail("RenderCopy");
    if (overlay) {
        SDL_SetTextureBlendMode(overlay, SDL_BLENDMODE_BLEND);
        const SDL_Rect over{overlayDest.x, overlayDest.y, overlayDest.width, overlayDest.height};
        if (SDL_RenderCopy(renderer_, overlay, nullptr, &over) != 0) return Fail("RenderCopy");
    }
    SDL_RenderPresent(renderer_);
    // Counted only when every copy succeeded.
    ++presentCount_;
    return true;
}

// `argb` is resized to width*height words, read at a pitch of width*4 bytes; the target is unbound
// after the read, whether it succeeded or failed.
bool GpuDevice::ReadBack(SDL_Texture* target, int width, int height, std::vector<uint32_t>& argb) {
    if (SDL_SetRenderTarget(renderer_, target) != 0) return Fail("SetRenderTarget");
    argb.assign(size_t(width) * size_t(height), 0);
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           argb.data(), width * 4) == 0 ||
                      Fail("RenderReadPixels");
    SDL_SetRenderTarget(renderer_, nullptr);
    return read;
}

} // namespace Quilo
