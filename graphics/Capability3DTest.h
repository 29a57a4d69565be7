// Capability3DTest: decides whether the 3-D device may draw the game. In order: enough
// video memory (when the driver tells), a supported adapter (software rasterisers are
// not; the optional lists "vhwb.dat" and "vhw.dat" override, one adapter description per
// line, matched case-insensitively as part of the adapter's name), the A8R8G8B8 texture
// format, and rendering tests (alpha, additive, alpha-additive and alpha-modulated
// blending, clipping) really drawn into a render target, read back and compared with the
// software path's result within rounding. The first failure ends the test with its
// reason. Caching the outcome is the caller's (it keys it by AdapterIdentity).
#pragma once

#include <string>

namespace Quilo {

class GpuDevice;
struct GpuIdentity;

struct Test3DLimits {
    int minVidMemoryMb = 6;
    int recVidMemoryMb = 14;
    // Where "vhw.dat" and "vhwb.dat" are looked for.
    std::string listFolder = ".";
};

struct Test3DResult {
    bool passed = false;
    std::string failureReason;
    std::string warning;
};

// The adapter's name as the messages give it: the driver's renderer string, or SDL's
// renderer name when the driver has none.
std::string AdapterName(const GpuIdentity& identity);
// A stable identity of the adapter (SDL renderer, GL vendor and renderer strings):
// 16 hexadecimal digits.
std::string AdapterIdentity(const GpuIdentity& identity);
// Step 3 alone: whether the adapter may be used, by the lists or else by its kind.
bool IsSupportedAdapter(const GpuIdentity& identity, const std::string& listFolder);

// The whole test on the device of a screen of screenWidth x screenHeight.
Test3DResult RunCapability3DTest(GpuDevice& device, int screenWidth, int screenHeight,
                                 const Test3DLimits& limits);
// The rendering tests alone (step 5), with the failure texts of the whole test.
Test3DResult RunRenderingTests(GpuDevice& device);

} // namespace Quilo
