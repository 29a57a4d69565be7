#include "platform/Window.h"

#include "platform/CursorPatterns.h"
#include "platform/SdlKeys.h"
#include "platform/SystemWindow_internal.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowSystem_internal.h"
#include "platform/X11Window_internal.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>

namespace Quilo {
namespace {

// A window can be made as small as half the game area each way; smaller, the picture's
// text stops being readable.
constexpr int kMinimumScaleDivisor = 2;

struct SdlWindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct SdlRendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct SdlTextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct SdlCursorDeleter {
    void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
};
using CursorHandle = std::unique_ptr<SDL_Cursor, SdlCursorDeleter>;

// Without a display SDL quietly picks a driver that shows nothing; only a driver the user
// asked for by name (as tests do) may be one of those.
bool FellBackToInvisibleDriver() {
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (requested && *requested) return false;
    const std::string driver = SDL_GetCurrentVideoDriver();
    return driver == "offscreen" || driver == "dummy";
}

// Opens SDL's video subsystem for the rest of the program; its VideoSession closes it
// (platform/VideoSession.h). Windows do not close it: closing and at once reopening the X
// connection fails now and then.
bool OpenVideo(std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display available: ") + SDL_GetError();
        return false;
    }
    if (FellBackToInvisibleDriver()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display available: no screen to show the window on";
        return false;
    }
    return true;
}

CursorHandle MakeCursor(const detail::CursorPattern& pattern) {
    std::array<Uint8, 32 * 4> data{};
    std::array<Uint8, 32 * 4> mask{};
    for (size_t row = 0; row < 32; ++row) {
        for (size_t column = 0; column < 32; ++column) {
            const char pixel = pattern.rows[row][column];
            const size_t byte = row * 4 + column / 8;
            const Uint8 bit = Uint8(0x80 >> (column % 8));
            if (pixel == 'X') data[byte] |= bit;
            if (pixel != ' ') mask[byte] |= bit;
        }
    }
    return CursorHandle(
        SDL_CreateCursor(data.data(), mask.data(), 32, 32, pattern.hotX, pattern.hotY));
}

SDL_SystemCursor SystemCursorFor(CursorShape shape) {
    switch (shape) {
    case CursorShape::TextBeam:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case CursorShape::No:
        return SDL_SYSTEM_CURSOR_NO;
    case CursorShape::SizeAll:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case CursorShape::SizeNeSw:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case CursorShape::SizeNs:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case CursorShape::SizeNwSe:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case CursorShape::SizeWe:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case CursorShape::Wait:
        return SDL_SYSTEM_CURSOR_WAIT;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// Appends the characters of a UTF-8 text that fit in 8 bits as Char messages.
void AppendTypedText(const char* utf8, std::vector<WindowMessage>& out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
    for (size_t i = 0; bytes[i] != 0;) {
        uint32_t codePoint = bytes[i];
        size_t length = 1;
        if (codePoint >= 0xF0) {
            length = 4;
        } else if (codePoint >= 0xE0) {
            length = 3;
        } else if (codePoint >= 0xC0) {
            length = 2;
            codePoint = codePoint & 0x1F;
            if (bytes[i + 1] != 0) codePoint = (codePoint << 6) | (bytes[i + 1] & 0x3F);
        }
        if (codePoint < 0x100 && length <= 2) {
            out.push_back({MessageType::Char, codePoint, 0});
        }
        for (size_t step = 0; step < length && bytes[i] != 0; ++step)
            ++i;
    }
}

// Once the X server is gone, SDL calls that wait for the server's answer (hiding the
// window waits for it to be unmapped) would wait for ever: the window's calls do nothing.
bool DisplayGone() {
    return detail::XConnectionLost();
}

// SDL tells of the end that leaves no further pass of the loop (SDL_APP_TERMINATING: a
// browser unloading the page) only to an event watch, and at once: polled later, the
// event would find the program gone. The watch sees every event SDL queues, on whatever
// thread queues it.
int SDLCALL WatchForTheEnd(void* handler, SDL_Event* event) {
    if (event->type == SDL_APP_TERMINATING) {
        const auto& endingNow = *static_cast<const std::function<void()>*>(handler);
        if (endingNow) endingNow();
    }
    return 1;
}

// Set by tests only: full-screen requests are refused.
std::atomic<bool> gRefuseFullscreen{false};
// A desktop depth tests pretend to; 0: the system's own.
std::atomic<int> gSimulatedDesktopBits{0};

} // namespace

WindowArea FitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return {};
    // Scale by the smaller of the two ratios, compared without division.
    int fittedWidth = areaWidth;
    int fittedHeight = int(int64_t(pictureHeight) * areaWidth / pictureWidth);
    if (int64_t(areaWidth) * pictureHeight > int64_t(areaHeight) * pictureWidth) {
        fittedHeight = areaHeight;
        fittedWidth = int(int64_t(pictureWidth) * areaHeight / pictureHeight);
    }
    return {(areaWidth - fittedWidth) / 2, (areaHeight - fittedHeight) / 2, fittedWidth,
            fittedHeight};
}

struct Window::Impl {
    std::unique_ptr<SDL_Window, SdlWindowDeleter> window;
    std::unique_ptr<SDL_Renderer, SdlRendererDeleter> renderer;
    std::unique_ptr<SDL_Texture, SdlTextureDeleter> texture;
    std::unique_ptr<GpuDevice> device;
    CursorHandle handCursor;
    CursorHandle draggingHandCursor;
    std::array<CursorHandle, SDL_NUM_SYSTEM_CURSORS> systemCursors;
    int width = 0;
    int height = 0;
    int lastMouseX = 0;
    int lastMouseY = 0;
    bool altDown = false;
    // Hidden where that is how the system says minimised, and said as minimised.
    bool hiddenAsMinimized = false;
    // The window shows something else than the last picture (exposed, resized, new
    // place), or the texture lost what was sent to it.
    bool needsRepaint = true;
    bool textureLost = true;
    WindowArea shownDest;
    // Covering the display by itself (no window manager); where it stood before.
    bool coversDisplay = false;
    bool displayLostReported = false;
    int windowedX = 0;
    int windowedY = 0;
    detail::SystemAnswers systemAnswers;
    std::function<void()> endingNow;
    bool watchingForTheEnd = false;

    void AppendKey(const SDL_KeyboardEvent& key, std::vector<WindowMessage>& out);
    void AppendWindowEvent(const SDL_WindowEvent& event, std::vector<WindowMessage>& out);
};

std::unique_ptr<Window> Window::Create(const std::string& caption, int width, int height,
                                       const WindowPlacement& placement, std::string& error) {
    auto impl = std::make_unique<Impl>();
    if (width <= 0 || height <= 0) {
        error = "bad window size";
        return nullptr;
    }
    if (!OpenVideo(error)) return nullptr;
    impl->width = width;
    impl->height = height;
    const int x =
        placement.x == WindowPlacement::kCentred ? int(SDL_WINDOWPOS_CENTERED) : placement.x;
    const int y =
        placement.y == WindowPlacement::kCentred ? int(SDL_WINDOWPOS_CENTERED) : placement.y;
    // Resizable and so maximisable: the picture is scaled into whatever the window's size
    // (its shape kept, bars beside it), as in full screen, and the pointer mapped back.
    // Where the system sizes the window (a browser's page scales the canvas itself) it
    // keeps the game's size.
    const Uint32 resizable = detail::WindowSizedBySystem() ? 0 : SDL_WINDOW_RESIZABLE;
    impl->window.reset(
        SDL_CreateWindow(caption.c_str(), x, y, width, height, SDL_WINDOW_HIDDEN | resizable));
    if (!impl->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // The place asked for is the frame's corner, which SDL took for the client area's
    // where the system tells it the frame (hidden still, so the move is never seen).
    if (placement.x != WindowPlacement::kCentred && placement.y != WindowPlacement::kCentred)
        detail::MoveSystemFrameCorner(impl->window.get(), placement.x, placement.y);
    SDL_SetWindowMinimumSize(impl->window.get(), std::max(1, width / kMinimumScaleDivisor),
                             std::max(1, height / kMinimumScaleDivisor));
    impl->renderer.reset(SDL_CreateRenderer(
        impl->window.get(), -1, detail::PresentsWithoutGpu() ? SDL_RENDERER_SOFTWARE : 0));
    if (!impl->renderer) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    impl->device = std::make_unique<GpuDevice>(impl->renderer.get());
    impl->texture.reset(SDL_CreateTexture(impl->renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!impl->texture) {
        error = std::string("cannot make the screen texture: ") + SDL_GetError();
        return nullptr;
    }
    detail::WatchXConnection(impl->window.get());
    impl->handCursor = MakeCursor(detail::HandCursorPattern());
    impl->draggingHandCursor = MakeCursor(detail::DraggingHandCursorPattern());
    SDL_StartTextInput();
    // Last, as the window's destructor ends it before the window goes.
    detail::StartSystemAnswers(impl->window.get(), impl->systemAnswers);
    auto created = std::unique_ptr<Window>(new Window(std::move(impl)));
    // Switched like any later change, so a bare X display is covered the same way.
    if (placement.fullscreen) created->SetFullscreen(true);
    return created;
}

namespace {

WindowArea QueryDesktop(bool usableOnly, std::string& error) {
    if (!OpenVideo(error)) return {};
    SDL_Rect area{};
    const int failed =
        usableOnly ? SDL_GetDisplayUsableBounds(0, &area) : SDL_GetDisplayBounds(0, &area);
    if (failed != 0) {
        error = std::string("cannot read the desktop size: ") + SDL_GetError();
        return {};
    }
    return {area.x, area.y, area.w, area.h};
}

} // namespace

WindowArea Window::DesktopWorkArea(std::string& error) {
    return QueryDesktop(true, error);
}

WindowArea Window::DesktopBounds(std::string& error) {
    return QueryDesktop(false, error);
}

int Window::DesktopBitsPerPixel(std::string& error) {
    if (const int simulated = gSimulatedDesktopBits.load()) return simulated;
    if (!OpenVideo(error)) return 0;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        error = std::string("cannot read the desktop mode: ") + SDL_GetError();
        return 0;
    }
    return int(SDL_BITSPERPIXEL(mode.format));
}

void Window::SimulateDesktopDepth(int bitsPerPixel) {
    gSimulatedDesktopBits.store(bitsPerPixel);
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() {
    if (impl_->watchingForTheEnd) SDL_DelEventWatch(WatchForTheEnd, &impl_->endingNow);
    if (!DisplayGone()) {
        detail::StopSystemAnswers(impl_->window.get(), impl_->systemAnswers);
        return;
    }
    // Destroying them talks to the server that is gone; the process is ending anyway.
    (void)impl_->texture.release();
    (void)impl_->renderer.release();
    (void)impl_->window.release();
}

int Window::Width() const {
    return impl_->width;
}
int Window::Height() const {
    return impl_->height;
}

void Window::SetCaption(const std::string& caption) {
    if (DisplayGone()) return;
    SDL_SetWindowTitle(impl_->window.get(), caption.c_str());
}

void Window::Show() {
    if (DisplayGone()) return;
    SDL_ShowWindow(impl_->window.get());
}
void Window::Hide() {
    if (DisplayGone()) return;
    SDL_HideWindow(impl_->window.get());
}
void Window::Raise() {
    if (DisplayGone()) return;
    SDL_RaiseWindow(impl_->window.get());
}

void Window::SimulateRefusedFullscreen(bool refuse) {
    gRefuseFullscreen.store(refuse);
}

bool Window::SetFullscreen(bool on) {
    if (DisplayGone()) return false;
    SDL_Window* window = impl_->window.get();
    if (on && gRefuseFullscreen.load()) return false;
    if (const std::optional<bool> asked = detail::SetSystemFullscreen(on)) return *asked;
    if (!on && impl_->coversDisplay) {
        impl_->coversDisplay = false;
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, impl_->width, impl_->height);
        SDL_SetWindowPosition(window, impl_->windowedX, impl_->windowedY);
        return true;
    }
    if (on && (impl_->coversDisplay || IsFullscreen())) return true;
    if (on && detail::IsBareXDisplay(window)) {
        // Nobody would act on the request and SDL would go on drawing for a size the
        // window never got: cover the display ourselves.
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &bounds) != 0)
            return false;
        SDL_GetWindowPosition(window, &impl_->windowedX, &impl_->windowedY);
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        impl_->coversDisplay = true;
        return true;
    }
    return SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool Window::IsFullscreen() const {
    if (const std::optional<bool> shown = detail::IsSystemFullscreen()) return *shown;
    return impl_->coversDisplay ||
           (SDL_GetWindowFlags(impl_->window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool Window::IsMinimized() const {
    return (SDL_GetWindowFlags(impl_->window.get()) & SDL_WINDOW_MINIMIZED) != 0;
}

void Window::Restore() {
    if (DisplayGone()) return;
    SDL_RestoreWindow(impl_->window.get());
}

namespace {

// The window manager's frame above and left of the client area (0 without one).
void FrameOffset(SDL_Window* window, int& left, int& top) {
    left = 0;
    top = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) != 0) {
        left = 0;
        top = 0;
    }
}

} // namespace

void Window::GetPosition(int& x, int& y) const {
    // SDL tells where the client area is, but a new window is placed by its outer corner
    // (the window manager puts its frame there): keeping the client's place would move
    // the window down and right by the frame on every start.
    if (!DisplayGone() && detail::SystemFrameCorner(impl_->window.get(), x, y)) return;
    SDL_GetWindowPosition(impl_->window.get(), &x, &y);
    if (DisplayGone()) return;
    int left = 0;
    int top = 0;
    FrameOffset(impl_->window.get(), left, top);
    x -= left;
    y -= top;
}

void Window::SetPosition(int x, int y) {
    if (DisplayGone() || detail::MoveSystemFrameCorner(impl_->window.get(), x, y)) return;
    int left = 0;
    int top = 0;
    FrameOffset(impl_->window.get(), left, top);
    SDL_SetWindowPosition(impl_->window.get(), x + left, y + top);
}

void Window::SetSystemAnswers(std::function<bool(int ch)> swallowSysChar,
                              std::function<bool()> canRestore) {
    impl_->systemAnswers.swallowSysChar = std::move(swallowSysChar);
    impl_->systemAnswers.canRestore = std::move(canRestore);
}

bool Window::IsDisabled() const {
    return impl_->systemAnswers.disabled;
}

void Window::SetEndingNowHandler(std::function<void()> handler) {
    impl_->endingNow = std::move(handler);
    if (!impl_->watchingForTheEnd) {
        SDL_AddEventWatch(WatchForTheEnd, &impl_->endingNow);
        impl_->watchingForTheEnd = true;
    }
}

void Window::GetOutputSize(int& width, int& height) const {
    if (SDL_GetRendererOutputSize(impl_->renderer.get(), &width, &height) != 0) {
        width = 0;
        height = 0;
    }
}

void Window::SetOutputSize(int width, int height) {
    if (DisplayGone() || IsFullscreen() || detail::WindowSizedBySystem()) return;
    SDL_SetWindowSize(impl_->window.get(), width, height);
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int index = SDL_GetWindowDisplayIndex(impl_->window.get());
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) return 0;
    return std::max(mode.refresh_rate, 0);
}

void Window::Impl::AppendKey(const SDL_KeyboardEvent& key, std::vector<WindowMessage>& out) {
    const int code = detail::VirtualKeyFromSdl(key.keysym.sym);
    const bool down = key.type == SDL_KEYDOWN;
    if (code == kVkMenu) altDown = down;
    if (code == 0) return;
    // With Alt held, keys arrive as system keys (which is what lets Alt+Enter and Alt+F4
    // be told apart from plain keys).
    const bool system = altDown || code == kVkMenu;
    MessageType type = down ? MessageType::KeyDown : MessageType::KeyUp;
    if (system) type = down ? MessageType::SysKeyDown : MessageType::SysKeyUp;
    out.push_back({type, uint64_t(code), key.repeat ? 1 : 0});
    // Control characters that text input does not deliver.
    if (down && !system) {
        if (code == kVkBack || code == kVkTab || code == kVkReturn || code == kVkEscape) {
            out.push_back({MessageType::Char, uint64_t(code == kVkReturn ? '\r' : code), 0});
        }
    }
}

void Window::Impl::AppendWindowEvent(const SDL_WindowEvent& event,
                                     std::vector<WindowMessage>& out) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        out.push_back({MessageType::ActivateApp, 1, 0});
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        altDown = false;
        out.push_back({MessageType::ActivateApp, 0, 0});
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        out.push_back({MessageType::Size, uint64_t(SizeKind::Minimized), 0});
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        out.push_back({MessageType::Size, uint64_t(SizeKind::Maximized), 0});
        break;
    case SDL_WINDOWEVENT_RESTORED:
        out.push_back({MessageType::Size, uint64_t(SizeKind::Restored), 0});
        break;
    case SDL_WINDOWEVENT_MOVED:
        out.push_back({MessageType::Move, 0, PackPoint(event.data1, event.data2)});
        out.push_back({MessageType::WindowPosChanged, 0, 0});
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        needsRepaint = true;
        out.push_back({MessageType::Paint, 0, 0});
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        needsRepaint = true;
        out.push_back({MessageType::WindowPosChanged, 0, 0});
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        if (detail::HiddenMeansMinimized() && !hiddenAsMinimized) {
            hiddenAsMinimized = true;
            out.push_back({MessageType::Size, uint64_t(SizeKind::Minimized), 0});
        }
        break;
    case SDL_WINDOWEVENT_SHOWN:
        needsRepaint = true;
        // Only a hide said as minimised is undone: the window's first showing is no
        // restore, and a recording would keep one.
        if (hiddenAsMinimized) {
            hiddenAsMinimized = false;
            out.push_back({MessageType::Size, uint64_t(SizeKind::Restored), 0});
        }
        break;
    case SDL_WINDOWEVENT_CLOSE:
        out.push_back({MessageType::Close, 0, 0});
        break;
    default:
        break;
    }
}

void Window::PumpEvents(std::vector<WindowMessage>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            out.push_back({MessageType::Close, 0, 0});
            break;
        case SDL_WINDOWEVENT:
            impl_->AppendWindowEvent(event.window, out);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            impl_->AppendKey(event.key, out);
            break;
        case SDL_TEXTINPUT:
            if (!impl_->altDown) AppendTypedText(event.text.text, out);
            break;
        case SDL_MOUSEMOTION:
            impl_->lastMouseX = event.motion.x;
            impl_->lastMouseY = event.motion.y;
            out.push_back({MessageType::MouseMove, 0, PackPoint(event.motion.x, event.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            const bool down = b.type == SDL_MOUSEBUTTONDOWN;
            // Every second click of a quick series is a double click.
            const bool doubleClick = down && b.clicks >= 2 && b.clicks % 2 == 0;
            MessageType type;
            if (b.button == SDL_BUTTON_LEFT) {
                type = !down ? MessageType::LeftButtonUp
                             : (doubleClick ? MessageType::LeftButtonDoubleClick
                                            : MessageType::LeftButtonDown);
            } else if (b.button == SDL_BUTTON_RIGHT) {
                type = !down ? MessageType::RightButtonUp
                             : (doubleClick ? MessageType::RightButtonDoubleClick
                                            : MessageType::RightButtonDown);
            } else if (b.button == SDL_BUTTON_MIDDLE) {
                type = !down ? MessageType::MiddleButtonUp
                             : (doubleClick ? MessageType::MiddleButtonDoubleClick
                                            : MessageType::MiddleButtonDown);
            } else {
                break;
            }
            impl_->lastMouseX = b.x;
            impl_->lastMouseY = b.y;
            out.push_back({type, 0, PackPoint(b.x, b.y)});
            break;
        }
        case SDL_MOUSEWHEEL: {
            int steps = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            out.push_back({MessageType::MouseWheel, PackWheel(steps * kWheelStep),
                           PackPoint(impl_->lastMouseX, impl_->lastMouseY)});
            break;
        }
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            impl_->textureLost = true;
            impl_->needsRepaint = true;
            out.push_back({MessageType::DisplayChange, 0, 0});
            break;
        case SDL_DISPLAYEVENT:
            // A display's mode or orientation changed: sizes and rates are read anew.
            out.push_back({MessageType::DisplayChange, 0, 0});
            out.push_back({MessageType::WindowPosChanged, 0, 0});
            break;
        default:
            break;
        }
    }
    // The display went away (its server ended): a request to close, so that what the
    // program keeps is saved.
    if (detail::XConnectionLost() && !impl_->displayLostReported) {
        impl_->displayLostReported = true;
        out.push_back({MessageType::Close, 0, 0});
    }
}

bool Window::Present(const uint32_t* argb, int width, int height) {
    int outputWidth = 0;
    int outputHeight = 0;
    GetOutputSize(outputWidth, outputHeight);
    return Present(argb, width, height, width * 4,
                   FitPicture(width, height, outputWidth, outputHeight));
}

bool Window::Present(const uint32_t* argb, int width, int height, int pitchBytes,
                     const WindowArea& dest) {
    impl_->needsRepaint = true;
    return Present(argb, width, height, pitchBytes, dest, {{0, 0, width, height}});
}

bool Window::Present(const uint32_t* argb, int width, int height, int pitchBytes,
                     const WindowArea& dest, const std::vector<WindowArea>& changed) {
    if (DisplayGone()) return true;
    if (!argb || width != impl_->width || height != impl_->height || pitchBytes < width * 4) {
        return false;
    }
    if (changed.empty() && !impl_->needsRepaint && !impl_->textureLost && dest == impl_->shownDest)
        return true;
    SDL_Texture* texture = impl_->texture.get();
    if (impl_->textureLost) {
        if (SDL_UpdateTexture(texture, nullptr, argb, pitchBytes) != 0) return false;
        impl_->textureLost = false;
    } else {
        const WindowArea picture{0, 0, width, height};
        for (const WindowArea& area : changed) {
            const int left = std::max(area.x, 0);
            const int top = std::max(area.y, 0);
            const int right = std::min(area.x + area.width, picture.width);
            const int bottom = std::min(area.y + area.height, picture.height);
            if (left >= right || top >= bottom) continue;
            const SDL_Rect part{left, top, right - left, bottom - top};
            const uint32_t* first = argb + size_t(top) * size_t(pitchBytes / 4) + size_t(left);
            if (SDL_UpdateTexture(texture, &part, first, pitchBytes) != 0) return false;
        }
    }
    SDL_Renderer* renderer = impl_->renderer.get();
    // The 3-D device may have left one of its targets bound.
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect target{dest.x, dest.y, dest.width, dest.height};
    if (SDL_RenderCopy(renderer, texture, nullptr, &target) != 0) return false;
    SDL_RenderPresent(renderer);
    impl_->needsRepaint = false;
    impl_->shownDest = dest;
    return true;
}

bool Window::TakeRepaintRequest() {
    return std::exchange(impl_->needsRepaint, false);
}

GpuDevice& Window::Device() {
    return *impl_->device;
}

void Window::RequestRedraw() const {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    event.window.windowID = SDL_GetWindowID(impl_->window.get());
    SDL_PushEvent(&event);
}

void Window::AllowScreenSaver(bool allow) {
    if (DisplayGone()) return;
    if (allow) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

void Window::SetCursor(CursorShape shape) {
    if (DisplayGone()) return;
    if (shape == CursorShape::None || shape == CursorShape::Custom) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_ShowCursor(SDL_ENABLE);
    SDL_Cursor* cursor = nullptr;
    if (shape == CursorShape::Hand) {
        cursor = impl_->handCursor.get();
    } else if (shape == CursorShape::DraggingHand) {
        cursor = impl_->draggingHandCursor.get();
    } else {
        const SDL_SystemCursor id = SystemCursorFor(shape);
        CursorHandle& slot = impl_->systemCursors[size_t(id)];
        if (!slot) slot.reset(SDL_CreateSystemCursor(id));
        cursor = slot.get();
    }
    if (cursor) SDL_SetCursor(cursor);
}

bool Window::PointerPosition(int& x, int& y) const {
    if (SDL_GetMouseFocus() != impl_->window.get()) return false;
    SDL_GetMouseState(&x, &y);
    return true;
}

bool Window::QueryIdle(IdleInfo& info) const {
    return detail::QueryXIdle(impl_->window.get(), info);
}

void Window::CaptureMouse(bool on) {
    if (DisplayGone()) return;
    SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

bool BoxCanBeSeen() {
    const auto invisible = [](const char* driver) {
        return driver &&
               (SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "offscreen") == 0);
    };
    if (const char* running = SDL_GetCurrentVideoDriver()) return !invisible(running);
    if (invisible(SDL_getenv("SDL_VIDEODRIVER"))) return false;
    return SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr;
}

MessageBoxAnswer ShowMessageBox(MessageBoxKind kind, MessageBoxButtons buttons,
                                const std::string& caption, const std::string& text,
                                const Window* owner, const std::function<bool()>& keepWaiting) {
    using Answer = MessageBoxAnswer;
    constexpr Uint32 kReturn = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    constexpr Uint32 kEscape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    // Return picks the first button, Escape the last (the refusal).
    const SDL_MessageBoxButtonData ok[] = {{kReturn | kEscape, int(Answer::Ok), "OK"}};
    const SDL_MessageBoxButtonData okCancel[] = {{kReturn, int(Answer::Ok), "OK"},
                                                 {kEscape, int(Answer::Cancel), "Cancel"}};
    const SDL_MessageBoxButtonData yesNo[] = {{kReturn, int(Answer::Yes), "Yes"},
                                              {kEscape, int(Answer::No), "No"}};
    SDL_MessageBoxData box{};
    box.flags = kind == MessageBoxKind::Error     ? SDL_MESSAGEBOX_ERROR
                : kind == MessageBoxKind::Warning ? SDL_MESSAGEBOX_WARNING
                                                  : SDL_MESSAGEBOX_INFORMATION;
    box.window = owner ? owner->impl_->window.get() : nullptr;
    box.title = caption.c_str();
    box.message = text.c_str();
    Answer refusal = Answer::Ok;
    if (buttons == MessageBoxButtons::YesNo) {
        box.numbuttons = 2;
        box.buttons = yesNo;
        refusal = Answer::No;
    } else if (buttons == MessageBoxButtons::OkCancel) {
        box.numbuttons = 2;
        box.buttons = okCancel;
        refusal = Answer::Cancel;
    } else {
        box.numbuttons = 1;
        box.buttons = ok;
    }
    if (!SystemMessageBoxesExist() || !BoxCanBeSeen() || DisplayGone()) return Answer::None;
    std::vector<detail::BoxButton> ours;
    for (int i = 0; i < box.numbuttons; ++i) {
        const SDL_MessageBoxButtonData& button = box.buttons[i];
        ours.push_back({button.buttonid, button.text, (button.flags & kReturn) != 0,
                        (button.flags & kEscape) != 0});
    }
    if (const auto answer =
            detail::ShowXMessageBox(box.window, caption, text, ours, int(refusal), keepWaiting))
        return Answer(*answer);
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return Answer::None;
    // Closing the box without a button is the refusal.
    return pressed < 0 ? refusal : Answer(pressed);
}

} // namespace Quilo
