// ThreadSleep: the calling thread waits for about `ms` milliseconds. On the desktop an
// ordinary sleep; in a browser, the page's main thread gives the browser its turn meanwhile
// (it draws, delivers input and serves the other threads' calls), which a plain sleep
// there would not: the tab would hang until it returned.
#pragma once

#include <cstdint>

namespace Quilo {

void SleepThisThread(uint32_t ms);

// A point in a long run of work (a fast-forward, a loop that finds no time to sleep) where
// the others may take their turn: on the desktop nothing, as the system shares the
// processor by itself; in a browser, the page's main thread gives the browser its turn
// when it has not had one for a frame's time.
void LetOthersRun();

} // namespace Quilo
