// DDInterface: the display. It owns the screen image (a DDImage of the requested size,
// the destination of all drawing each frame), describes the screen's 32-bit layout as a
// NativeDisplay, presents finished frames through a DisplayWindow (borrowed; must outlive
// the display), draws the software cursor over the presented frame, keeps the critical
// section the application uses for its image registry, and records the text of the last
// failing step ("step: reason"). Initialisation returns a DisplayResult code; Redraw
// returns false while the display is not ready.
//
// With the acceleration switch on, InitDisplay gives the screen image a GpuDrawer on the
// window's 3-D device (failure: AcceleratedFail, "3D init error: ..."), so that drawing
// happens in the device's render target, which Redraw then shows directly. With it off
// (or after the next InitDisplay once switched off) the screen image draws in software
// and Redraw uploads the changed parts of it.
#pragma once

#include "graphics/DDImage.h"
#include "graphics/FrameDiff.h"
#include "graphics/GpuDrawer.h"
#include "graphics/NativeDisplay.h"
#include "graphics/Rect.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Quilo {

class DisplayWindow;
class Image;

// What InitDisplay says; the names follow the display codes of the framework's history.
enum class DisplayResult : int {
    Ok = 0,
    Fail = 1,
    DDCreateFail = 2,
    SurfaceFail = 3,
    ExclusiveFail = 4,
    DispChangeFail = 5,
    InvalidColorDepth = 6,
    AcceleratedFail = 7,
};

// "RESULT_OK" .. "RESULT_INVALID_COLORDEPTH"; any unknown code gives "RESULT_UNKNOWN".
const char* DisplayResultName(int code);

class DDInterface : public NativeDisplay {
  public:
    // Assumed when the window system does not tell the display's rate.
    static constexpr int kDefaultRefreshRate = 60;
    // The shallowest desktop a window can draw on; a shallower one gives InvalidColorDepth
    // for a window (full screen still works).
    static constexpr int kLeastWindowedBitsPerPixel = 15;

    // A display for a width x height picture (the game's size); nothing is shown before
    // InitDisplay.
    DDInterface(int width = 1024, int height = 768);
    ~DDInterface();
    DDInterface(const DDInterface&) = delete;
    DDInterface& operator=(const DDInterface&) = delete;

    // Holds the lock for its duration. Windowed shows the picture 1:1 in the window (in
    // the windowed aspect when one is set); full screen covers the desktop and scales the
    // picture to fit, centred.
    DisplayResult InitDisplay(DisplayWindow& window, bool windowed);
    // Reads the window's output size and its display's refresh rate again and places the
    // picture for them. Called when the window was resized or moved or its display
    // changed (a window manager may resize the window well after a mode switch), not per
    // frame: both queries go to the window system.
    void FollowWindow();

    // The shape (width:height) the picture takes in a window instead of its own, for an
    // application that wants it stretched, say to 16:9: scaled to fit the window's output
    // area in that shape and centred, as full screen fits it in its own. 0:0 (the
    // default) or an equal ratio keeps its own. Takes effect with the next InitDisplay or
    // FollowWindow; "Hack aspect is" logs the shape shown.
    void SetWindowedAspect(int width, int height);
    // The output width a window of the picture's height needs for that shape; the
    // picture's own width without one.
    int WindowedAspectWidth() const;

    // True after a successful InitDisplay.
    bool IsInitialised() const { return window_ != nullptr; }
    // True when the last InitDisplay was for a window (not full screen).
    bool IsWindowed() const { return windowed_; }

    // Presents the screen image, with the cursor over it. Only the parts that differ from
    // the last frame are sent to the window (found by comparing, so rect, the part the
    // caller changed, is only a hint); a frame with no change presents nothing. False when
    // not initialised or the window refused the frame.
    bool Redraw(const Rect* rect = nullptr);

    // The picture everything is drawn into; it lives as long as the display.
    DDImage& GetScreenImage() { return screenImage_; }
    // The picture's size in pixels (the game's size, not the window's).
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    // Where the picture lands inside the window's output area.
    const Rect& GetPresentationRect() const { return presentRect_; }
    // Of the display the window is on (see FollowWindow); safe from any thread.
    int GetRefreshRate() const { return refreshRate_.load(); }
    int GetMillisecondsPerFrame() const { return 1000 / refreshRate_.load(); }
    std::recursive_mutex& GetCriticalSection() { return lock_; }
    const std::string& GetLastError() const { return lastError_; }

    // The software cursor: an image (borrowed, may be none) drawn with its top-left at the
    // position over every presented frame; the screen area under it is saved and restored,
    // so the screen image never keeps it. True when the image was another one before.
    bool SetCursorImage(Image* image);
    Image* GetCursorImage() const { return cursorImage_; }
    // Off on a tablet PC, where the pen drives the system cursor: the application then
    // shows that one and sets no image here.
    void AllowSoftwareCursor(bool allowed) { softwareCursorAllowed_ = allowed; }
    bool SoftwareCursorAllowed() const { return softwareCursorAllowed_; }
    void SetCursorPos(int x, int y);
    // For the cursor thread: places a shown software cursor at a point of the picture, or
    // of the window's output area (mapped onto the picture); true when it moved.
    bool MoveCursor(int x, int y);
    bool MoveCursorToWindowPoint(int windowX, int windowY);
    // Milliseconds since the last frame was presented; -1 before the first.
    int64_t MillisecondsSinceRedraw() const;

    // Alpha blending off: plain blits onto the screen image draw soft-edged pixels hard
    // (graphics/DDImage.h), the look of a display too slow to blend. Takes effect at once;
    // what was drawn stays until it is drawn again.
    void SetAlphaOff(bool off) { alphaOff_ = off; }
    bool IsAlphaOff() const { return alphaOff_; }

    // The acceleration switch; takes effect with the next InitDisplay.
    void SetAccelerationEnabled(bool on) { accelerationEnabled_ = on; }
    bool IsAccelerationEnabled() const { return accelerationEnabled_; }
    // Whether the screen image draws on the 3-D device now.
    bool IsAccelerated() const { return drawer_ != nullptr; }
    // The device failed while drawing or presenting at some time during this run.
    bool HadDrawingProblems() const { return drawingProblems_; }
    // Forgets the texture the device keeps for the image (any thread).
    void DropTextureData(MemoryImage& image);
    // Bytes of video memory in textures (0 in software).
    size_t TextureBytes();

  private:
    void SetLastError(const char* step, const char* reason);
    void ComputePresentationRect(int outputWidth, int outputHeight);
    void FollowRefreshRate(DisplayWindow& window);
    // Makes or ends the drawer as the switch says; false with the last error set.
    bool FollowAccelerationSwitch(DisplayWindow& window);
    bool RedrawOnDevice();
    // Records the device's failure; false.
    bool FailOnDevice();

    int width_;
    int height_;
    // Declared before the screen image, which borrows it.
    std::unique_ptr<GpuDrawer> drawer_;
    DDImage screenImage_;
    FrameDiff frameDiff_;
    // The screen pixels under the cursor while a frame with the cursor is presented.
    std::vector<uint32_t> cursorSaveArea_;
    DisplayWindow* window_ = nullptr;
    bool windowed_ = true;
    int aspectWidth_ = 0;
    int aspectHeight_ = 0;
    // Full screen whose window had not yet grown to the desktop when the display was
    // set up: its size is logged once the window has it.
    bool displaySizePending_ = false;
    Rect presentRect_;
    std::atomic<int> refreshRate_{kDefaultRefreshRate};
    Image* cursorImage_ = nullptr;
    bool softwareCursorAllowed_ = true;
    int cursorX_ = 0;
    int cursorY_ = 0;
    // What the device showed last: the same again, with the device's picture unchanged
    // and nothing of the window to repaint, is not presented.
    struct DeviceFrame {
        Rect picture;
        Rect cursor;
        const Image* cursorImage = nullptr;
        int cursorBitsChangedCount = 0;
        bool operator==(const DeviceFrame&) const = default;
    };
    std::optional<DeviceFrame> shownOnDevice_;
    // Steady-clock milliseconds of the last presented frame (0: none yet).
    std::atomic<int64_t> lastRedrawMs_{0};
    std::recursive_mutex lock_;
    std::string lastError_;
    bool accelerationEnabled_ = false;
    bool alphaOff_ = false;
    bool drawingProblems_ = false;
};

} // namespace Quilo
