// PresentPacer: keeps presenting (the upload to the screen and the flip) at or below the
// display's refresh rate without holding back drawing. The main loop draws after every
// update, and play advances inside the game's draw, so draws are never skipped; a frame
// finished sooner than one refresh period after the last present is only marked pending,
// and the loop presents it (with whatever was drawn since) once that period has passed.
// Times are the loop clock's millisecond ticks, compared across the wrap.
#pragma once

#include <cstdint>

namespace Quilo {

class PresentPacer {
  public:
    // Milliseconds from one present to the next, rounded up so that the rate stays at or
    // below refreshRate Hz (60 when unknown).
    static constexpr uint32_t PeriodMs(int refreshRate) {
        const int rate = refreshRate > 0 ? refreshRate : 60;
        return uint32_t((1000 + rate - 1) / rate);
    }

    // Whether a frame finished at `now` may be presented now; when not, it is pending.
    bool MayPresent(uint32_t now, int refreshRate);
    // A frame was presented at `now` (the pending one, if any, with it).
    void Presented(uint32_t now);
    bool IsPending() const { return pending_; }
    // Milliseconds until the next frame may be presented (0: now).
    uint32_t MillisecondsUntilDue(uint32_t now, int refreshRate) const;
    // The next frame may be presented at once (a new display shows nothing yet).
    void Forget();

  private:
    bool presentedOnce_ = false;
    bool pending_ = false;
    uint32_t lastPresent_ = 0;
};

} // namespace Quilo
