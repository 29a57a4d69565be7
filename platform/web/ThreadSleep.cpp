#include "platform/ThreadSleep.h"

#include <chrono>
#include <emscripten.h>
#include <emscripten/threading.h>
#include <thread>

namespace Quilo {
namespace {

// About a frame of the browser's: longer without a turn and the page stutters, and the
// other threads' calls that the main thread carries out (files, the console) wait.
constexpr double kLongestRunMs = 16.0;
double gLastTurn = 0.0;

} // namespace

void SleepThisThread(uint32_t ms) {
    // On the page's main thread the wait unwinds to the browser (ASYNCIFY) and resumes
    // here; a worker thread may block.
    if (emscripten_is_main_browser_thread()) {
        emscripten_sleep(ms);
        gLastTurn = emscripten_get_now();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

void LetOthersRun() {
    if (!emscripten_is_main_browser_thread()) return;
    if (emscripten_get_now() - gLastTurn < kLongestRunMs) return;
    SleepThisThread(0);
}

} // namespace Quilo
