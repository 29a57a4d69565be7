// PresentFloorBench: the least presenting a frame costs on this machine, to hold the
// game's own presenting against. It does nothing but what presenting must do, the way our
// window does it: a window covering the desktop (as the game's full screen), a 1024x768
// streaming texture scaled into the same centred place, one 64x64 area of it updated per
// frame (or, as a second case, the whole picture), presented at the display's refresh
// rate. The figure that matters is the counter "core_percent": the whole process's CPU
// time (the renderer's own threads too) as a share of one core over the run. Needs a
// display (run it under Xvfb for the game's figures); skipped without one.
#include "platform/Window.h"

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kArea = 64;

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Arg 0: one 64x64 area changes per frame; arg 1: the whole picture is sent every frame.
void BM_PresentFloor(benchmark::State& state) {
    const bool wholePicture = state.range(0) != 0;
    std::string error;
    Quilo::WindowPlacement placement;
    placement.fullscreen = true;
    auto window = Quilo::Window::Create("Present floor", kWidth, kHeight, placement, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    window->Show();
    std::vector<Quilo::WindowMessage> messages;
    // Let the window system settle the mode before measuring.
    for (int turn = 0; turn < 30; ++turn) {
        window->PumpEvents(messages);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const int rate = window->RefreshRate() > 0 ? window->RefreshRate() : 60;
    const auto period = std::chrono::nanoseconds(1'000'000'000 / rate);
    std::vector<uint32_t> picture(size_t(kWidth) * kHeight, 0xFF204060);
    int outputWidth = 0;
    int outputHeight = 0;
    window->GetOutputSize(outputWidth, outputHeight);
    const Quilo::WindowArea dest = Quilo::FitPicture(kWidth, kHeight, outputWidth, outputHeight);

    const double cpuStart = ProcessCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    auto nextFrame = wallStart;
    int frame = 0;
    for (auto _ : state) {
        // A small square wanders over the picture, as a moving sprite would.
        const int x = (frame * 7) % (kWidth - kArea);
        const int y = (frame * 5) % (kHeight - kArea);
        for (int row = 0; row < kArea; ++row)
            for (int column = 0; column < kArea; ++column)
                picture[size_t(y + row) * kWidth + size_t(x + column)] =
                    0xFF000000u | uint32_t(frame);
        const std::vector<Quilo::WindowArea> changed = {
            wholePicture ? Quilo::WindowArea{0, 0, kWidth, kHeight}
                         : Quilo::WindowArea{x, y, kArea, kArea}};
        window->PumpEvents(messages);
        messages.clear();
        if (!window->Present(picture.data(), kWidth, kHeight, kWidth * 4, dest, changed)) {
            state.SkipWithError("the window refused the frame");
            return;
        }
        ++frame;
        nextFrame += period;
        std::this_thread::sleep_until(nextFrame);
    }
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    state.counters["core_percent"] = 100.0 * (ProcessCpuSeconds() - cpuStart) / wallSeconds;
    state.counters["frames_per_s"] = double(frame) / wallSeconds;
    state.counters["refresh_hz"] = rate;
}

} // namespace

// Ten seconds at 60 Hz each.
BENCHMARK(BM_PresentFloor)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(600)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
