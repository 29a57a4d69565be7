// ZurerEzaBase: the 3-D capability test with its cached outcome in the settings (the
// sub-key "Test3D"), so that it runs once per adapter and pair of memory thresholds, and
// the device failing while the game draws ("Test3D\\RuntimeError"), which rules the
// adapter out like a failed test until another adapter or driver is tested afresh.
#include "framework/app/ZurerEzaBase.h"

#include "framework/app/WindowDisplayAdapter.h"
#include "graphics/Capability3DTest.h"
#include "platform/GpuDevice.h"

#include <algorithm>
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
        const std::string runtimeError = store.ReadString("Test3D\\RuntimeError").value_or("");
        if (failureReason.empty() && !runtimeError.empty())
            failureReason = "3-D drawing failed in an earlier run: " + runtimeError;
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
    store.Erase("Test3D\\RuntimeError");
    std::fprintf(stderr, "3D test: %s%s%s\n", result.passed ? "passed" : failureReason.c_str(),
                 warning.empty() ? "" : " ", warning.c_str());
    FlushSettings();
    return result.passed;
}

void ZurerEzaBase::Note3DDrawingFailure(const std::string& error) {
    // One line in the store: a line break would end the entry early.
    std::string line = error.empty() ? "the device failed" : error;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    settings_.WriteString("Test3D\\RuntimeError", line);
    FlushSettings();
}

} // namespace Quilo
