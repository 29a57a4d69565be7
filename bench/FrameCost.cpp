// The cost of one play frame (bench/FrameScene.h) drawn by our software Graphics, on its
// own: the same program is built natively and for the browser (where the blitter's portable
// loops are compiled for WebAssembly's SIMD), and bench/web-bench.sh runs both and sets
// their figures side by side. Between rounds it gives the thread's turn away as the game's
// loop does between frames, which in the browser goes back to the page (and so is also
// where a build that can suspend the program pays for it).
//
// Prints lines starting "frame-cost:" (the whole frame, each kind of drawing, the blit
// kernels in use, whether the frame equals the generic per-pixel loop's); exit status 1
// when it does not, 2 for a bad option.
#include "bench/FrameScene.h"
#include "graphics/blit/BlitKernels_internal.h"
#include "platform/ThreadSleep.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace Quilo::bench;

void PrintHelp() {
    std::printf(
        "Usage: zubbos-frame-cost [--rounds=N]\n"
        "Draws one full play frame (1024 x 768) with our software drawing, N rounds (default\n"
        "300) of %d untimed and %d timed runs, giving the thread's turn away after each round,\n"
        "and prints the frame's cost (the 10th percentile of the timed runs, in microseconds),\n"
        "each kind of drawing's cost timed the same way, the blit kernels in use and whether\n"
        "the frame equals the generic per-pixel loop's (exit status 1 when it does not).\n",
        kWarmUpRuns, kTimedRuns);
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 300;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        }
        if (arg.rfind("--rounds=", 0) == 0 && std::atoi(arg.c_str() + 9) > 0) {
            rounds = std::atoi(arg.c_str() + 9);
        } else {
            std::fprintf(stderr, "zubbos-frame-cost: unknown option or bad number: %s\n",
                         arg.c_str());
            return 2;
        }
    }
    const auto yield = [] { Quilo::SleepThisThread(0); };

    OurScene ours;
    Samples frame = Interleaved({[&] { ours.DrawFrame(); }}, rounds, yield)[0];
    std::printf("frame-cost: frame %.1f us (10th percentile of %zu runs; min %.1f, median %.1f)\n",
                frame.Percentile(kPercentile), frame.Count(), frame.Percentile(0),
                frame.Percentile(0.5));
    std::vector<std::function<void()>> kinds;
    for (int kind = 0; kind < kDrawKinds; ++kind)
        kinds.push_back([&ours, kind] { ours.Draw(kind); });
    std::vector<Samples> kindTimes = Interleaved(kinds, rounds, yield);
    for (int kind = 0; kind < kDrawKinds; ++kind)
        std::printf("frame-cost: %s %.1f us\n", kDrawKindNames[kind],
                    kindTimes[size_t(kind)].Percentile(kPercentile));
    std::printf("frame-cost: %s\n", Quilo::detail::DescribeKernelLevels().c_str());
    // A whole frame again, as the per-kind turns end on its last part only.
    ours.DrawFrame();
    const bool exact = EqualsGenericFrame(ours);
    std::printf("frame-cost: output %s the generic per-pixel loop's\n",
                exact ? "equals" : "DIFFERS FROM");
    return exact ? 0 : 1;
}
