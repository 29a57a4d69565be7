/*
 * Blocks the calling thread for whole milliseconds; LetOthersRun does nothing here.
 */
#include "platform/ThreadSleep.h"

#include <chrono>
#include <thread>

namespace Quilo {

void SleepThisThread(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void LetOthersRun() {}

} // namespace Quilo
