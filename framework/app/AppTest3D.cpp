// ZurerEzaBase: the 3-D capability test with its cached outcome in the settings (the
// sub-key "Test3D"), so that it runs once per adapter and pair of memory thresholds.
#include "framework/app/ZurerEzaBase.h"

#include "framework/app/WindowDisplayAdapter.h"
#include "graphics/Capability3DTest.h"
#include "platform/GpuDevice.h"

#include <cstdio>

namespace Quilo {
namespace {

// Bumped when the test changes, so that older outcomes are taken again.
constexpr int32_t kTest3DVersion = 2;

} // namespace

bool ZurerEzaBase::Test3D(std::string& failureReason, std::string& warning) {
    GpuDevice* device = displayWindow_ ? displayWindow_->GetDevice() : nullptr;
    if (!device) {
        failureReason = "No display.";
        warning.clear();
        return false;
    }
    // The cache is this machine's, not the game's: it is kept out of demo recordings.
    const std::string identity = AdapterIdentity(device->Identity());
    SettingsStore& store = settings_;
    if (store.ReadInt("Test3D\\Version") == kTest3DVersion &&
        store.ReadInt("Test3D\\MinVidMemory") == minVidMemoryMb &&
        store.ReadInt("Test3D\\RecVidMemory") == recVidMemoryMb &&
        store.ReadString("Test3D\\DisplayGUID") == identity) {
        failureReason = store.ReadString("Test3D\\FailureReason").value_or("");
        warning = store.ReadString("Test3D\\Warning").value_or("");
        return failureReason.empty();
    }
    const Test3DResult result =
        RunCapability3DTest(*device, width, height, {minVidMemoryMb, recVidMemoryMb, "."});
    failureReason = result.passed ? "" : result.failureReason;
    warning = result.warning;
    store.WriteInt("Test3D\\Version", kTest3DVersion);
    store.WriteInt("Test3D\\MinVidMemory", minVidMemoryMb);
    store.WriteInt("Test3D\\RecVidMemory", recVidMemoryMb);
    store.WriteString("Test3D\\DisplayGUID", identity);
    store.WriteString("Test3D\\FailureReason", failureReason);
    store.WriteString("Test3D\\Warning", warning);
    std::fprintf(stderr, "3D test: %s%s%s\n", result.passed ? "passed" : failureReason.c_str(),
                 warning.empty() ? "" : " ", warning.c_str());
    FlushSettings();
    return result.passed;
}

} // namespace Quilo
