// VideoSession: a program's use of the display, held by its entry point around everything
// that opens windows. The first window opens SDL's video subsystem and leaves it open for
// the rest of the process (closing the X connection and at once opening it again fails now
// and then); the session's end closes it, and with the display connection go the threads
// the graphics driver runs for it (a software OpenGL renderer runs several). They have then
// ended before main returns, not while the process exits, when a leak checker stops every
// thread to scan it.
//
// Every window must be gone when the session ends; a window opened later opens the video
// subsystem again. After the display's server has gone the subsystem stays as it is.
#pragma once

namespace Quilo {

class VideoSession {
  public:
    VideoSession() = default;
    ~VideoSession();
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;
};

} // namespace Quilo
