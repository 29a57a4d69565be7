// Window: the program's one top-level window on SDL2. Its client area shows the game
// picture: windowed at exactly the game size, or in desktop full screen with the picture
// scaled to fit and centred (letterboxed). No real video-mode change ever happens. Where no
// window manager runs to honour a full-screen request (a bare X server), the window covers
// its display by itself, borderless.
//
// The window owns its SDL window, renderer, streaming texture and cursors; destroying it
// releases them. The video subsystem the first window opens stays open until the program's
// VideoSession ends (platform/VideoSession.h). Create() returns nullptr with
// a one-line reason when no display is available. Everything here runs on the main
// thread, except CursorPosition(), which the cursor thread may call.
//
// PumpEvents() turns pending SDL events into WindowMessages in arrival order; mouse points
// are in window pixels (the application maps them onto the picture), key messages carry
// virtual key codes (platform/VirtualKeys.h).
#pragma once

#include "platform/GpuDevice.h"
#include "platform/IdleTime.h"
#include "platform/MessageBox.h"
#include "platform/WindowMessage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quilo {

// Cursor numbers the window can show (what widgets ask for through the application).
enum class CursorShape : int {
    Arrow = 0,
    Hand = 1,
    DraggingHand = 2,
    TextBeam = 3,
    No = 4,
    SizeAll = 5,
    SizeNeSw = 6,
    SizeNs = 7,
    SizeNwSe = 8,
    SizeWe = 9,
    Wait = 10,
    None = 11,
    Custom = 12,
};

struct WindowPlacement {
    bool fullscreen = false;
    // Top-left corner of the window on the desktop; kCentred centres it.
    int x = kCentred;
    int y = kCentred;
    static constexpr int kCentred = -1 << 20;
};

// A rectangle in window or desktop pixels.
struct WindowArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool Contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    constexpr bool operator==(const WindowArea&) const = default;
};

// Where a picture lands when scaled to fit an area keeping its aspect, centred.
WindowArea FitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

class Window {
  public:
    // Opens a hidden window with a client area of width x height. Returns nullptr and sets
    // `error` (one line) when no display is available or SDL fails.
    static std::unique_ptr<Window> Create(const std::string& caption, int width, int height,
                                          const WindowPlacement& placement, std::string& error);
    // The usable desktop area (without panels) and the whole desktop; an empty area with
    // `error` set when no display is available.
    static WindowArea DesktopWorkArea(std::string& error);
    static WindowArea DesktopBounds(std::string& error);
    // The desktop's colour depth in bits per pixel as its current mode reports it; 0 with
    // `error` set when no display is available.
    static int DesktopBitsPerPixel(std::string& error);
    // For tests: the desktop reports `bitsPerPixel` from now on, as a shallow or deep one
    // would; 0 gives back the system's own.
    static void SimulateDesktopDepth(int bitsPerPixel);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int Width() const; // the game picture's size, not the window's
    int Height() const;

    void SetCaption(const std::string& caption);
    void Show();
    void Hide();
    void Raise(); // bring to the front and take the keyboard focus
    // Desktop full screen on or off; false when the window system refuses, and the window
    // stays as it was.
    bool SetFullscreen(bool on);
    // For tests: every later request to go full screen is refused, as by a window system
    // that cannot do it.
    static void SimulateRefusedFullscreen(bool refuse);
    bool IsFullscreen() const;
    bool IsMinimized() const;
    void Restore();
    // The window's outer top-left corner on the desktop.
    void GetPosition(int& x, int& y) const;
    void SetPosition(int x, int y);
    // Size in pixels of the area the Present calls draw into.
    void GetOutputSize(int& width, int& height) const;
    // Asks for an output area of width x height; a window manager may take a moment (the
    // change arrives as a WindowPosChanged message). Nothing in full screen or where the
    // system sizes the window.
    void SetOutputSize(int width, int height);
    // The refresh rate in Hz of the display the window is on now; 0 when unknown.
    int RefreshRate() const;

    // Appends every pending event, converted, to `out` (in arrival order). Losing the
    // display (its server ended) arrives once as a Close.
    void PumpEvents(std::vector<WindowMessage>& out);

    // Shows a 0xAARRGGBB picture of the game size (alpha ignored), scaled to fit the
    // window and centred, the rest black. False when the picture has the wrong size or
    // the renderer refuses it.
    bool Present(const uint32_t* argb, int width, int height);
    // The same with rows `pitchBytes` apart, scaled into `dest` of the output area.
    bool Present(const uint32_t* argb, int width, int height, int pitchBytes,
                 const WindowArea& dest);
    // The same, sending only the `changed` areas of the picture to the screen again (the
    // rest is as last sent). Presents nothing when nothing changed, the picture stays in
    // place and nothing of the window needs repainting; true then too.
    bool Present(const uint32_t* argb, int width, int height, int pitchBytes,
                 const WindowArea& dest, const std::vector<WindowArea>& changed);

    // The 3-D device behind the window's renderer (an accelerated one only when SDL
    // found one: see GpuIdentity::accelerated).
    GpuDevice& Device();
    // Whether something of the window must be drawn again (it was shown, exposed, resized
    // or its renderer reset) since the last present or the last call; clears the request.
    // For pictures shown through Device(), which the Present calls here never see.
    bool TakeRepaintRequest();

    void SetCursor(CursorShape shape);
    // The system pointer's position in window pixels; false when it is not over this
    // window.
    bool PointerPosition(int& x, int& y) const;
    // From any thread: asks for the window to be painted again (a Paint message).
    void RequestRedraw() const;
    // Whether the system screensaver and display power-saving may start while the window
    // is open (kept from them until the program allows it).
    void AllowScreenSaver(bool allow);
    // The screensaver's settings and the user's idle time from the window system; false
    // where it tells none (see platform/IdleTime.h).
    bool QueryIdle(IdleInfo& info) const;
    // Keeps mouse events flowing while a button is held outside the window.
    void CaptureMouse(bool on);

    // What the window system asks the program directly rather than through the messages
    // (Windows): whether a character typed with Alt is the program's own (then the system
    // does not look for a menu and beep), and whether the minimised window may be
    // restored now. Unset, the system decides.
    void SetSystemAnswers(std::function<bool(int ch)> swallowSysChar,
                          std::function<bool()> canRestore);
    // Whether the window system has disabled the window (it does under a modal box of its
    // own); never where it does not tell.
    bool IsDisabled() const;
    // Called at once, from inside whatever the program is doing, when the system ends the
    // program with no further pass of its loop to come (a browser closing or reloading the
    // page): what must outlast the program is saved from here. An ordinary close never
    // calls it; that arrives as a Close message.
    void SetEndingNowHandler(std::function<void()> handler);

  private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;

    // Parents message boxes to the window.
    friend MessageBoxAnswer ShowMessageBox(MessageBoxKind kind, MessageBoxButtons buttons,
                                           const std::string& caption, const std::string& text,
                                           const Window* owner,
                                           const std::function<bool()>& keepWaiting);
};

} // namespace Quilo
