/*
 * Decides whether the 3-D device may draw by running its checks in order: enough video memory (the
 * driver's free texture memory plus one screen's bytes), an adapter allowed by the two list files
 * or else by its kind, the A8R8G8B8 texture format, then rendering tests. Each rendering test
 * draws a uniform square on the device, reads the target back and compares every pixel with the
 * same square blitted in software by MemoryImage onto a copy of the backdrop. A last test compares
 * a clipped full-target quad with a software FillRect. The first failing step returns its reason,
 * and a low-memory warning is carried onto the rendering result.
 */
#include "graphics/Capability3DTest.h"

#include "graphics/MemoryImage.h"
#include "graphics/TextCase.h"
#include "platform/GpuDevice.h"
#include "platform/RegularFile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Quilo {
namespace {

// The rendering tests draw 16x16 squares into a 32x32 target.
constexpr int kTarget = 32;
constexpr int kSquare = 16;
// The square covers pixels 8 to 23 on each axis, which leaves an 8-pixel border of backdrop that
// the per-pixel comparison checks as well.
constexpr int kSquareAt = 8;
constexpr uint32_t kBackdrop = 0xFF204080;
// Rounding differences a device may have from our integer arithmetic, per channel.
constexpr int kTolerance = 2;
// An adapter list is a short text file; anything longer is not one.
constexpr size_t kMaxListBytes = 64 * 1024;

// Whether a list file exists and names the adapter; `exists` tells whether it was read.
bool ListNames(const std::string& path, const std::string& adapter, bool& exists) {
    std::FILE* file = OpenRegularFile(path);
    exists = file != nullptr;
    if (!file) return false;
    // At most kMaxListBytes are read, and the buffer is then cut to the count fread returned, so a
    // longer file loses its tail.
    std::string text(kMaxListBytes, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    const std::string name = ToLower(adapter);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline still counts as an entry.
        if (end == std::string::npos) end = text.size();
        std::string entry = text.substr(start, end - start);
        start = end + 1;
        // Strips trailing whitespace, carriage returns included, so lists with CRLF line ends
        // still match.
        while (!entry.empty() && std::isspace(static_cast<unsigned char>(entry.back())))
            entry.pop_back();
        entry.erase(0, entry.find_first_not_of(" \t"));
        if (entry.empty() || entry[0] == '#') continue;
        // Both sides are lowercased and the entry need only occur inside the name: the entry "card
        // 3" matches the adapter "Xyz Card 300".
        if (name.find(ToLower(entry)) != std::string::npos) return true;
    }
    return false;
}

bool IsSoftwareRasteriser(const GpuIdentity& identity) {
    // A device that is not accelerated counts as software, whatever its name.
    if (!identity.accelerated) return true;
    const std::string device = ToLower(identity.device);
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (device.find(software) != std::string::npos) return true;
    return false;
}

int Channel(uint32_t pixel, int shift) {
    return int((pixel >> shift) & 0xFF);
}

bool Close(uint32_t a, uint32_t b) {
    // Only the three colour channels are compared and alpha is ignored. With kTolerance 2,
    // 0xFF204080 is close to 0xFF224282, but not to 0xFF204083.
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > kTolerance) return false;
    return true;
}

// One rendering test: what is drawn on the device and the same drawn in software.
struct RenderCase {
    // The failure text used when the device cannot draw the case or the centre pixel differs;
    // notUniform is used when only some other pixel differs.
    const char* notSupported;
    const char* notUniform;
    uint32_t source;       // the square's texels (uniform)
    uint32_t vertexColour; // modulates them
    GpuBlend blend;
    DrawMode mode;
    Color colour; // the software blit's colour
};

std::vector<GpuVertex> Square(float x, float y, float size, uint32_t colour) {
    const GpuVertex topLeft{x, y, colour, 0, 0};
    const GpuVertex topRight{x + size, y, colour, 1, 0};
    const GpuVertex bottomLeft{x, y + size, colour, 0, 1};
    const GpuVertex bottomRight{x + size, y + size, colour, 1, 1};
    // Two triangles that share the topRight-bottomLeft diagonal, with texture coordinates 0 to 1
    // across the whole square; DrawTriangles is given a count of 2 for these six vertices.
    return {topLeft, topRight, bottomLeft, topRight, bottomRight, bottomLeft};
}

MemoryImage Filled(int size, uint32_t pixel) {
    MemoryImage image;
    const std::vector<uint32_t> pixels(size_t(size) * size_t(size), pixel);
    image.SetPixels(pixels.data(), size, size);
    return image;
}

// The software picture: the backdrop as an opaque screen, then `draw` on it.
template <typename Draw> std::vector<uint32_t> SoftwareResult(Draw draw) {
    MemoryImage screen = Filled(kTarget, kBackdrop);
    // Treats the screen as having no alpha, as DDInterface sets up its screen image, so the
    // software blit takes the same opaque-destination path as the real screen.
    screen.SetSurfaceMode(false, false);
    draw(screen);
    const uint32_t* pixels = screen.GetPixels();
    return {pixels, pixels + kTarget * kTarget};
}

// Draws the case on the device; false (with the device's error) when it cannot.
bool DeviceResult(GpuDevice& device, const RenderCase& test, std::vector<uint32_t>& shown) {
    GpuTexture target = device.MakeTexture(kTarget, kTarget, true);
    GpuTexture source = device.MakeTexture(kSquare, kSquare, false);
    if (!target || !source) return false;
    const std::vector<uint32_t> texels(kSquare * kSquare, test.source);
    const std::vector<GpuVertex> square = Square(kSquareAt, kSquareAt, kSquare, test.vertexColour);
    // The chain stops at the first step that fails; the upload pitch is kSquare*4 bytes, one row
    // of 32-bit texels.
    return device.Upload(source.get(), texels.data(), kSquare * 4) &&
           device.Clear(target.get(), kBackdrop) &&
           device.DrawTriangles(target.get(), source.get(), square.data(), 2, test.blend) &&
           device.ReadBack(target.get(), kTarget, kTarget, shown);
}

Test3DResult Failed(std::string reason) {
    return {false, std::move(reason), {}};
}

} // namespace

std::string AdapterName(const GpuIdentity& identity) {
    // Falls back to the renderer string only when the device string is empty.
    return identity.device.empty() ? identity.renderer : identity.device;
}

std::string AdapterIdentity(const GpuIdentity& identity) {
    // FNV-1a over the three strings, each ended by a zero byte so that no two splits of
    // the same characters hash alike.
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const std::string* part : {&identity.renderer, &identity.vendor, &identity.device}) {
        for (size_t i = 0; i <= part->size(); ++i) {
            hash ^= i < part->size() ? uint8_t((*part)[i]) : 0;
            hash *= 0x100000001B3ull;
        }
    }
    char text[17];
    // %016llx zero-pads to exactly 16 hex digits, which with the terminator fills text[17].
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

bool IsSupportedAdapter(const GpuIdentity& identity, const std::string& listFolder) {
    const std::string name = AdapterName(identity);
    bool exists = false;
    // An adapter named in vhwb.dat is refused whatever vhw.dat says. The next call overwrites
    // exists, so only vhw.dat's existence decides below.
    if (ListNames(listFolder + "/vhwb.dat", name, exists)) return false;
    const bool listed = ListNames(listFolder + "/vhw.dat", name, exists);
    // When vhw.dat exists, it alone decides, so even a hardware adapter not named in it is
    // refused.
    if (exists) return listed;
    return !IsSoftwareRasteriser(identity);
}

Test3DResult RunRenderingTests(GpuDevice& device) {
    const Color white{255, 255, 255, 255};
    // The first three cases carry alpha in the texels. The fourth has opaque texels and puts its
    // alpha in the vertex colour, matched in software by a colour with alpha 128.
    const RenderCase cases[] = {
        {"Alpha blend Not Supported", "Alpha blend test not uniform.", 0x80FFC000, 0xFFFFFFFF,
         GpuBlend::Alpha, DrawMode::Normal, white},
        {"Additive blend not supported.", "Additive blend test not uniform.", 0xFF604020,
         0xFFFFFFFF, GpuBlend::Additive, DrawMode::Additive, white},
        {"AlphaAdd blend not supported.", "AlphaAdd blend test not uniform.", 0x80604020,
         0xFFFFFFFF, GpuBlend::Additive, DrawMode::Additive, white},
        {"AlphaModulated blend not supported.",
         "AlphaModulated blend test not uniform.",
         0xFFFFC000,
         0x80FFFFFF,
         GpuBlend::Alpha,
         DrawMode::Normal,
         {255, 255, 255, 128}},
    };
    for (const RenderCase& test : cases) {
        std::vector<uint32_t> shown;
        if (!DeviceResult(device, test, shown)) return Failed(test.notSupported);
        MemoryImage square = Filled(kSquare, test.source);
        const std::vector<uint32_t> expected = SoftwareResult([&](MemoryImage& screen) {
            screen.Blt(square, kSquareAt, kSquareAt, {0, 0, kSquare, kSquare}, test.colour,
                       test.mode);
        });
        // The pixel (16,16) inside the square: (8 + 8) * 32 + 8 + 8 = 528.
        const size_t centre = size_t(kSquareAt + kSquare / 2) * kTarget + kSquareAt + kSquare / 2;
        // The centre is checked first, so a blend that is wrong everywhere reports "not supported"
        // rather than "not uniform".
        if (!Close(shown[centre], expected[centre])) return Failed(test.notSupported);
        for (size_t i = 0; i < shown.size(); ++i)
            if (!Close(shown[i], expected[i])) return Failed(test.notUniform);
    }

    // A square over the whole target, clipped to a smaller one.
    GpuTexture target = device.MakeTexture(kTarget, kTarget, true);
    // Opaque red, drawn without a texture (null source), and clipped by the rectangle passed to
    // DrawTriangles.
    const std::vector<GpuVertex> cover = Square(0, 0, kTarget, 0xFFFF0000);
    std::vector<uint32_t> shown;
    const Rect clip{5, 6, 9, 7};
    // Any failing step, including a target that could not be made, reports the same clip message.
    if (!target || !device.Clear(target.get(), kBackdrop) ||
        !device.DrawTriangles(target.get(), nullptr, cover.data(), 2, GpuBlend::Alpha, clip.x,
                              clip.y, clip.width, clip.height) ||
        !device.ReadBack(target.get(), kTarget, kTarget, shown)) {
        return Failed("Clip problem detected.");
    }
    const std::vector<uint32_t> expected = SoftwareResult([&](MemoryImage& screen) {
        // Software fills only the clip, so every device pixel outside it must still match the
        // backdrop.
        screen.FillRect(clip, {255, 0, 0, 255}, DrawMode::Normal);
    });
    for (size_t i = 0; i < shown.size(); ++i)
        if (!Close(shown[i], expected[i])) return Failed("Clip problem detected.");
    return {true, {}, {}};
}

Test3DResult RunCapability3DTest(GpuDevice& device, int screenWidth, int screenHeight,
                                 const Test3DLimits& limits) {
    Test3DResult result;
    // Drivers that do not tell their memory count as having enough.
    if (const int textureMb = device.AvailableVideoMemoryMb(); textureMb >= 0) {
        const int64_t screenBytes = int64_t(4) * screenWidth * screenHeight;
        // int64 avoids overflow. A 1024x768 screen is 3,145,728 bytes; with 4 MB of texture memory
        // that gives (3145728 + 4194304) >> 20 = 7, which passes the default minimum of 6 but gets
        // the warning below 14.
        const int64_t totalMb = (screenBytes + int64_t(textureMb) * 1024 * 1024) >> 20;
        if (totalMb < limits.minVidMemoryMb) return Failed("Not enough video memory.");
        if (totalMb < limits.recVidMemoryMb) result.warning = "Low video memory.";
    }
    const GpuIdentity identity = device.Identity();
    if (!IsSupportedAdapter(identity, limits.listFolder))
        return Failed("Unsupported video card: " + AdapterName(identity));
    if (!device.HasArgb8888Textures()) {
        // The message also tells whether the A4R4G4B4 format is missing too.
        return Failed(device.HasArgb4444Textures()
                          ? "A8R8G8B8 texture format not supported."
                          : "A4R4G4B4 and A8R8G8B8 texture formats not supported.");
    }
    Test3DResult rendered = RunRenderingTests(device);
    // The warning is kept even when the rendering tests fail.
    rendered.warning = result.warning;
    return rendered;
}

} // namespace Quilo
