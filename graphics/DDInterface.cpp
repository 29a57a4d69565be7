#include "graphics/DDInterface.h"

#include "graphics/DisplayWindow.h"
#include "graphics/Graphics.h"
#include "platform/Diagnostics.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <utility>

namespace Quilo {

namespace {

constexpr const char* kResultNames[] = {
    "RESULT_OK",
    "RESULT_FAIL",
    "RESULT_DD_CREATE_FAIL",
    "RESULT_SURFACE_FAIL",
    "RESULT_EXCLUSIVE_FAIL",
    "RESULT_DISPCHANGE_FAIL",
    "RESULT_INVALID_COLORDEPTH",
};

// The largest rectangle of the picture's aspect that fits the output, centred in it.
constexpr Rect FitCentred(int pictureWidth, int pictureHeight, int outputWidth, int outputHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || outputWidth <= 0 || outputHeight <= 0)
        return {0, 0, pictureWidth, pictureHeight};
    if (int64_t(outputWidth) * pictureHeight >= int64_t(outputHeight) * pictureWidth) {
        const int width = int(int64_t(pictureWidth) * outputHeight / pictureHeight);
        return {(outputWidth - width) / 2, 0, width, outputHeight};
    }
    const int height = int(int64_t(pictureHeight) * outputWidth / pictureWidth);
    return {0, (outputHeight - height) / 2, outputWidth, height};
}

static_assert(FitCentred(1024, 768, 1920, 1080) == Rect{240, 0, 1440, 1080});
static_assert(FitCentred(1024, 768, 1024, 768) == Rect{0, 0, 1024, 768});

// Copies the pixels of from (in an array of fromPitch words per row) to the equally
// sized to (toPitch words per row).
void CopyArea(const uint32_t* source, int fromPitch, const Rect& from, uint32_t* dest, int toPitch,
              const Rect& to) {
    for (int row = 0; row < from.height; ++row)
        std::copy_n(source + size_t(from.y + row) * size_t(fromPitch) + size_t(from.x), from.width,
                    dest + size_t(to.y + row) * size_t(toPitch) + size_t(to.x));
}

// Never 0, which stands for "no frame yet".
int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + 1;
}

struct Aspect {
    int width = 0;
    int height = 0;
};

constexpr Aspect ReducedAspect(int width, int height) {
    const int divisor = std::gcd(width, height);
    if (divisor == 0) return {};
    return {width / divisor, height / divisor};
}

void LogSize(const char* label, int width, int height) {
    const Aspect aspect = ReducedAspect(width, height);
    Diagnostic("%s %4lu x %4lu [%2d:%2d]\n", label, static_cast<unsigned long>(width),
               static_cast<unsigned long>(height), aspect.width, aspect.height);
}

} // namespace

const char* DisplayResultName(int code) {
    if (code >= 0 && code < int(std::size(kResultNames))) return kResultNames[code];
    return "RESULT_UNKNOWN";
}

DDInterface::DDInterface(int width, int height)
    : width_(width), height_(height), screenImage_(this), frameDiff_(width, height) {
    screenImage_.Create(width, height);
    // The screen has no alpha: sprites take the opaque-destination blits.
    screenImage_.SetSurfaceMode(false, false);
    presentRect_ = {0, 0, width, height};
}

DDInterface::~DDInterface() = default;

void DDInterface::SetLastError(const char* step, const char* reason) {
    lastError_ = std::string(step) + ": " + reason;
}

void DDInterface::SetWindowedAspect(int width, int height) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    const bool valid = width > 0 && height > 0;
    aspectWidth_ = valid ? width : 0;
    aspectHeight_ = valid ? height : 0;
}

int DDInterface::WindowedAspectWidth() const {
    if (aspectWidth_ == 0) return width_;
    return int(std::clamp<int64_t>(int64_t(height_) * aspectWidth_ / aspectHeight_, 1, INT32_MAX));
}

void DDInterface::ComputePresentationRect(int outputWidth, int outputHeight) {
    // The shape as whole pixels at the picture's height: a window made that size is
    // filled exactly, where the ratio itself could leave a line of bar to rounding.
    const bool reshaped = windowed_ && aspectWidth_ > 0;
    presentRect_ =
        FitCentred(reshaped ? WindowedAspectWidth() : width_, height_, outputWidth, outputHeight);
}

void DDInterface::FollowRefreshRate(DisplayWindow& window) {
    const int rate = window.GetRefreshRate();
    refreshRate_.store(rate > 0 ? rate : kDefaultRefreshRate);
}

DisplayResult DDInterface::InitDisplay(DisplayWindow& window, bool windowed) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    window_ = nullptr;
    int desktopWidth = 0;
    int desktopHeight = 0;
    if (!window.GetDesktopSize(desktopWidth, desktopHeight)) {
        SetLastError("GetDesktopSize", "no display");
        return DisplayResult::DDCreateFail;
    }
    // A window shares the desktop's pixels, and below 15 bits a frame's colours would
    // come out banded or dithered; full screen sets a depth of its own. A depth the
    // system does not tell is taken as usable.
    if (const int desktopBits = window.GetDesktopBitsPerPixel();
        windowed && desktopBits > 0 && desktopBits < kLeastWindowedBitsPerPixel) {
        char reason[64];
        std::snprintf(reason, sizeof reason, "the desktop has %d bits per pixel", desktopBits);
        SetLastError("GetDisplayMode Windowed", reason);
        return DisplayResult::InvalidColorDepth;
    }
    if (!window.SetFullScreen(!windowed)) {
        SetLastError(windowed ? "SetCooperativeLevel Windowed" : "SetDisplayMode FullScreen",
                     "the window refused the mode");
        return windowed ? DisplayResult::ExclusiveFail : DisplayResult::DispChangeFail;
    }
    int outputWidth = 0;
    int outputHeight = 0;
    if (!window.GetOutputSize(outputWidth, outputHeight)) {
        SetLastError(windowed ? "CreateSurface Windowed Primary"
                              : "CreateSurface FullScreen Primary",
                     "no drawable area");
        return DisplayResult::SurfaceFail;
    }
    if (screenImage_.GetWidth() != width_ || screenImage_.GetHeight() != height_) {
        SetLastError("CreateSurface DrawSurface", "out of memory");
        return DisplayResult::SurfaceFail;
    }
    if (!FollowAccelerationSwitch(window)) return DisplayResult::AcceleratedFail;
    static_cast<NativeDisplay&>(*this) = kNativeArgb8888;
    window_ = &window;
    windowed_ = windowed;
    ComputePresentationRect(outputWidth, outputHeight);
    FollowRefreshRate(window);
    // A new mode or window: nothing of the last frame is on it.
    frameDiff_.Reset();
    LogSize("Application requests", width_, height_);
    LogSize("Desktop is          ", desktopWidth, desktopHeight);
    // A window manager makes a window full screen a moment after it is asked, so the
    // size right now can still be the window's: the full-screen size is logged when the
    // window reaches it, not a stale size now.
    displaySizePending_ =
        !windowed && (outputWidth != desktopWidth || outputHeight != desktopHeight);
    if (!displaySizePending_)
        LogSize(windowed ? "Window is           " : "Display is          ", outputWidth,
                outputHeight);
    LogSize("Draw buffer is      ", width_, height_);
    // The picture keeps its own aspect wherever it lands (no wider play area here), or in
    // a window the one it was given.
    const Aspect shown = windowed && aspectWidth_ > 0
                             ? ReducedAspect(aspectWidth_, aspectHeight_)
                             : ReducedAspect(presentRect_.width, presentRect_.height);
    Diagnostic("Hack aspect is                   [%2d:%2d]\n", shown.width, shown.height);
    return DisplayResult::Ok;
}

bool DDInterface::FollowAccelerationSwitch(DisplayWindow& window) {
    // A new drawer each time: the window's device may be another one after a mode switch.
    screenImage_.SetDrawer(nullptr);
    drawer_.reset();
    shownOnDevice_.reset();
    if (!accelerationEnabled_) return true;
    GpuDevice* device = window.GetDevice();
    if (!device) {
        SetLastError("3D init error", "the window has no 3-D device");
        return false;
    }
    std::string error;
    std::unique_ptr<GpuDrawer> drawer = GpuDrawer::Create(*device, width_, height_, error);
    if (!drawer) {
        SetLastError("3D init error", error.c_str());
        return false;
    }
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    drawer_ = std::move(drawer);
    screenImage_.SetDrawer(drawer_.get());
    return true;
}

void DDInterface::DropTextureData(MemoryImage& image) {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    if (drawer_) drawer_->DropTexture(image);
}

size_t DDInterface::TextureBytes() {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    return drawer_ ? drawer_->TextureBytes() : 0;
}

void DDInterface::FollowWindow() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (!window_) return;
    int outputWidth = 0;
    int outputHeight = 0;
    if (window_->GetOutputSize(outputWidth, outputHeight)) {
        const Rect before = presentRect_;
        ComputePresentationRect(outputWidth, outputHeight);
        if (displaySizePending_ && presentRect_ != before) {
            displaySizePending_ = false;
            LogSize("Display is          ", outputWidth, outputHeight);
        }
    }
    FollowRefreshRate(*window_);
}

bool DDInterface::SetCursorImage(Image* image) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return std::exchange(cursorImage_, image) != image;
}

void DDInterface::SetCursorPos(int x, int y) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    cursorX_ = x;
    cursorY_ = y;
}

bool DDInterface::MoveCursor(int x, int y) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (!cursorImage_ || (x == cursorX_ && y == cursorY_)) return false;
    cursorX_ = x;
    cursorY_ = y;
    return true;
}

bool DDInterface::MoveCursorToWindowPoint(int windowX, int windowY) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (presentRect_.IsEmpty()) return false;
    return MoveCursor(MapCoordinate(windowX, presentRect_.x, presentRect_.width, 0, width_),
                      MapCoordinate(windowY, presentRect_.y, presentRect_.height, 0, height_));
}

int64_t DDInterface::MillisecondsSinceRedraw() const {
    const int64_t last = lastRedrawMs_.load();
    return last == 0 ? -1 : SteadyMilliseconds() - last;
}

bool DDInterface::RedrawOnDevice() {
    // The cursor goes over the picture in the window, never into the screen image.
    DeviceFrame frame;
    frame.picture = presentRect_;
    auto* cursor = dynamic_cast<MemoryImage*>(cursorImage_);
    if (cursor) {
        const auto scaleX = [&](int x) { return int(int64_t(x) * presentRect_.width / width_); };
        const auto scaleY = [&](int y) { return int(int64_t(y) * presentRect_.height / height_); };
        frame.cursor = {presentRect_.x + scaleX(cursorX_), presentRect_.y + scaleY(cursorY_),
                        scaleX(cursor->GetWidth()), scaleY(cursor->GetHeight())};
        frame.cursorImage = cursor;
        frame.cursorBitsChangedCount = cursor->GetBitsChangedCount();
    }
    if (!screenImage_.CommitToDevice()) return FailOnDevice();
    // Both asked every time: each clears what it reports.
    const bool pictureChanged = screenImage_.TakeDeviceChange();
    const bool repaint = window_->TakeRepaintRequest();
    if (pictureChanged || repaint || shownOnDevice_ != frame) {
        const auto placement = [](const Rect& r) {
            return GpuDevice::Placement{r.x, r.y, r.width, r.height};
        };
        if (!drawer_->Present(placement(frame.picture), cursor, placement(frame.cursor))) {
            shownOnDevice_.reset();
            return FailOnDevice();
        }
        shownOnDevice_ = frame;
    }
    // As on the software route: the frame on screen is the current one either way.
    lastRedrawMs_.store(SteadyMilliseconds());
    return true;
}

bool DDInterface::FailOnDevice() {
    drawingProblems_ = true;
    SetLastError("Redraw 3D", drawer_->LastError().c_str());
    return false;
}

bool DDInterface::Redraw(const Rect*) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (!window_) return false;
    if (drawer_) return RedrawOnDevice();

    // Draw the cursor over the frame, present, then put the screen pixels back.
    Rect cursorArea;
    if (cursorImage_) {
        cursorArea = Rect{cursorX_, cursorY_, cursorImage_->GetWidth(), cursorImage_->GetHeight()}
                         .Intersection({0, 0, width_, height_});
        if (!cursorArea.IsEmpty()) {
            cursorSaveArea_.resize(size_t(cursorArea.width) * size_t(cursorArea.height));
            CopyArea(screenImage_.GetPixels(), width_, cursorArea, cursorSaveArea_.data(),
                     cursorArea.width, {0, 0, cursorArea.width, cursorArea.height});
            Graphics onScreen(screenImage_);
            onScreen.DrawImage(*cursorImage_, cursorX_, cursorY_);
        }
    }
    const std::vector<Rect>& changed = frameDiff_.Compare(screenImage_.GetPixels(), width_);
    const bool shown = window_->Present(screenImage_.GetPixels(), width_, height_,
                                        width_ * int(sizeof(uint32_t)), presentRect_, changed);
    // The window may have kept none of it.
    if (!shown) frameDiff_.Reset();
    if (shown) lastRedrawMs_.store(SteadyMilliseconds());
    if (cursorImage_ && !cursorArea.IsEmpty())
        CopyArea(cursorSaveArea_.data(), cursorArea.width,
                 {0, 0, cursorArea.width, cursorArea.height}, screenImage_.GetPixels(), width_,
                 cursorArea);
    if (!shown)
        SetLastError(windowed_ ? "Redraw Windowed" : "Redraw FullScreen Blt",
                     "the window refused the frame");
    return shown;
}

} // namespace Quilo
