// The message box on X, drawn with Xlib on a connection of its own. Unlike a box that
// runs its own loop until a button is pressed, this one asks its caller every few
// milliseconds whether to go on, so that the program's window keeps its picture and a
// quit request ends the box (and then the program) while the player has not answered.
#include "platform/X11Window_internal.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <memory>

namespace Quilo::detail {
namespace {

constexpr int kMargin = 20;
constexpr int kButtonGap = 10;
constexpr int kMinButtonWidth = 80;
// What a window manager's title bar takes beside the title: an icon, three buttons and
// their margins. A box narrower than its title has the title cut ("M...").
constexpr int kTitleBarRoom = 120;
// How long each wait for server events may last before keepWaiting is asked again. This bounds how
// late a quit request is noticed.
constexpr int kPollMs = 15;

// Lets unique_ptr close the box's own connection on every return after XOpenDisplay, the failures
// included.
struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// The X window of an SDL window, or 0 when it is not on X.
::Window XWindowOf(SDL_Window* window) {
    // A null owner leaves the box centred on the screen.
    if (!window) return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
}

// XColor channels are 16-bit. Where the default colormap can't give the colour, the box uses black
// instead.
unsigned long Pixel(Display* display, unsigned short red, unsigned short green,
                    unsigned short blue) {
    XColor colour{};
    colour.red = red;
    colour.green = green;
    colour.blue = blue;
    if (!XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &colour))
        return BlackPixel(display, DefaultScreen(display));
    return colour.pixel;
}

// The layout is worked out once in the constructor, and drawing and hit-testing reuse those
// positions. The display and font are only borrowed: the box frees neither.
class Box {
  public:
    Box(Display* display, XFontStruct* font, const std::string& caption, const std::string& text,
        const std::vector<BoxButton>& buttons)
        : display_(display), font_(font), buttons_(buttons) {
        std::string line;
        for (const char ch : text) {
            // Carriage returns are dropped, so CRLF text splits the same as LF.
            if (ch == '\r') continue;
            if (ch == '\n') {
                lines_.push_back(line);
                line.clear();
            } else {
                line += ch;
            }
        }
        // A trailing newline adds no empty line, but blank lines in the middle stay: "a\n\nb"
        // gives three lines.
        if (!line.empty()) lines_.push_back(line);
        lineHeight_ = font->ascent + font->descent + 2;
        int textWidth = 0;
        for (const std::string& l : lines_)
            textWidth = std::max(textWidth, XTextWidth(font, l.data(), int(l.size())));
        buttonHeight_ = lineHeight_ + 12;
        int buttonsWidth = 0;
        for (const BoxButton& button : buttons_) {
            const int labelWidth = XTextWidth(font, button.label.data(), int(button.label.size()));
            // Each label gets 12 pixels on each side, with 80 as the least width. The sum counts a
            // gap after every button, the last one too.
            buttonWidths_.push_back(std::max(kMinButtonWidth, labelWidth + 24));
            buttonsWidth += buttonWidths_.back() + kButtonGap;
        }
        const int captionWidth = XTextWidth(font, caption.data(), int(caption.size()));
        // The widest of the text, the button row and the caption with its title-bar room. For
        // example, a caption 150 pixels wide makes the box at least 270 wide.
        width_ = std::max(
            {textWidth + 2 * kMargin, buttonsWidth + 2 * kMargin, captionWidth + kTitleBarRoom});
        // From the top: a margin, the text lines, a margin, the button row and a last margin.
        height_ = kMargin + int(lines_.size()) * lineHeight_ + kMargin + buttonHeight_ + kMargin;
        // Adding one gap back removes the trailing gap counted above, which centres the row. With
        // width 300 and two 80-wide buttons, buttonsWidth is 180, so x starts at (300-180+10)/2 =
        // 65. The second button is at 155 and ends at 235, which leaves 65 pixels on the right.
        int x = (width_ - buttonsWidth + kButtonGap) / 2;
        for (const int buttonWidth : buttonWidths_) {
            buttonX_.push_back(x);
            x += buttonWidth + kButtonGap;
        }
        // The last button marked onReturn gets the first focus. With none marked, focus stays on
        // the first button.
        for (size_t i = 0; i < buttons_.size(); ++i)
            if (buttons_[i].onReturn) focused_ = int(i);
        background_ = Pixel(display, 0xf0f0, 0xf0f0, 0xf0f0);
        buttonFace_ = Pixel(display, 0xdcdc, 0xdcdc, 0xdcdc);
        ink_ = Pixel(display, 0, 0, 0);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    unsigned long Background() const { return background_; }

    // Repaints the whole box each time: the background, the text lines, then each button's face
    // and border. The focused button also gets a rectangle inset by two pixels.
    void Draw(::Window window, GC gc) const {
        XSetForeground(display_, gc, background_);
        XFillRectangle(display_, window, gc, 0, 0, unsigned(width_), unsigned(height_));
        XSetForeground(display_, gc, ink_);
        int y = kMargin + font_->ascent;
        for (const std::string& line : lines_) {
            XDrawString(display_, window, gc, kMargin, y, line.data(), int(line.size()));
            y += lineHeight_;
        }
        for (size_t i = 0; i < buttons_.size(); ++i) {
            const int bx = buttonX_[i];
            const int by = ButtonTop();
            const int bw = buttonWidths_[i];
            XSetForeground(display_, gc, buttonFace_);
            XFillRectangle(display_, window, gc, bx, by, unsigned(bw), unsigned(buttonHeight_));
            XSetForeground(display_, gc, ink_);
            XDrawRectangle(display_, window, gc, bx, by, unsigned(bw - 1),
                           unsigned(buttonHeight_ - 1));
            if (int(i) == focused_)
                XDrawRectangle(display_, window, gc, bx + 2, by + 2, unsigned(bw - 5),
                               unsigned(buttonHeight_ - 5));
            const std::string& label = buttons_[i].label;
            const int labelWidth = XTextWidth(font_, label.data(), int(label.size()));
            // Half of (height + ascent - descent) puts the middle of the glyphs at the middle of
            // the button.
            XDrawString(display_, window, gc, bx + (bw - labelWidth) / 2,
                        by + (buttonHeight_ + font_->ascent - font_->descent) / 2, label.data(),
                        int(label.size()));
        }
    }

    // The button at a point of the box, or -1.
    int ButtonAt(int x, int y) const {
        // Half-open ranges, so a point on a button's right or bottom edge is outside it.
        for (size_t i = 0; i < buttons_.size(); ++i) {
            if (x >= buttonX_[i] && x < buttonX_[i] + buttonWidths_[i] && y >= ButtonTop() &&
                y < ButtonTop() + buttonHeight_)
                return int(i);
        }
        return -1;
    }

    // The answer a key gives, or nothing; Tab and the arrows move the focus.
    std::optional<int> Key(KeySym key) {
        const int count = int(buttons_.size());
        switch (key) {
        case XK_Return:
        case XK_KP_Enter:
        case XK_space:
            if (focused_ >= 0) return buttons_[size_t(focused_)].answer;
            return std::nullopt;
        case XK_Escape:
            for (const BoxButton& button : buttons_)
                if (button.onEscape) return button.answer;
            return std::nullopt;
        case XK_Tab:
        case XK_Right:
            // Wraps around: with three buttons the focus goes 0, 1, 2, 0. The count is never zero,
            // because ShowXMessageBox turns an empty list away.
            focused_ = (focused_ + 1) % count;
            return std::nullopt;
        case XK_ISO_Left_Tab:
        case XK_Left:
            // Adding count before the modulo keeps the result non-negative: from 0 with three
            // buttons it goes to 2.
            focused_ = (focused_ + count - 1) % count;
            return std::nullopt;
        default:
            return std::nullopt;
        }
    }

    int Answer(int button) const { return buttons_[size_t(button)].answer; }

  private:
    // The button row sits one margin above the box's bottom edge.
    int ButtonTop() const { return height_ - kMargin - buttonHeight_; }

    Display* display_;
    XFontStruct* font_;
    std::vector<BoxButton> buttons_;
    std::vector<std::string> lines_;
    std::vector<int> buttonWidths_;
    std::vector<int> buttonX_;
    int lineHeight_ = 0;
    int buttonHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
    int focused_ = 0;
    unsigned long background_ = 0;
    unsigned long buttonFace_ = 0;
    unsigned long ink_ = 0;
};

// Replaces the property with a single atom (format 32, count 1), which is the form the
// window-manager hints below take.
void SetAtomProperty(Display* display, ::Window window, const char* property, const char* value) {
    const Atom atom = XInternAtom(display, value, False);
    XChangeProperty(display, window, XInternAtom(display, property, False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&atom), 1);
}

} // namespace

// Returns the chosen button's answer. A close from the window manager gives closeAnswer, and a
// lost connection or keepWaiting returning false gives 0. It returns nothing when the box can't be
// shown: no buttons, a video driver other than x11, no display or no font.
std::optional<int> ShowXMessageBox(SDL_Window* owner, const std::string& caption,
                                   const std::string& text, const std::vector<BoxButton>& buttons,
                                   int closeAnswer, const std::function<bool()>& keepWaiting) {
    if (buttons.empty()) return std::nullopt;
    const char* driver = SDL_GetCurrentVideoDriver();
    // When no SDL video driver is running, the box is still tried on X.
    if (driver && SDL_strcmp(driver, "x11") != 0) return std::nullopt;
    // A connection of its own, so the box's events don't pass through SDL's queue.
    DisplayHandle display(XOpenDisplay(nullptr));
    if (!display) return std::nullopt;
    Display* d = display.get();
    // The server going away ends the box as a quit request would.
    WatchXDisplay(d);
    XFontStruct* font = XLoadQueryFont(d, "-misc-fixed-medium-r-normal--13-*-*-*-*-*-iso8859-1");
    // Where that exact face is missing, the server's "fixed" alias is tried.
    if (!font) font = XLoadQueryFont(d, "fixed");
    if (!font) return std::nullopt;
    Box box(d, font, caption, text, buttons);

    // Centred over the owner, or on the screen.
    const int screen = DefaultScreen(d);
    const ::Window root = RootWindow(d, screen);
    int centreX = DisplayWidth(d, screen) / 2;
    int centreY = DisplayHeight(d, screen) / 2;
    const ::Window ownerWindow = XWindowOf(owner);
    XWindowAttributes ownerAttributes{};
    // The owner's middle is translated into root coordinates. When the owner can't be queried, the
    // screen's middle stays.
    if (ownerWindow && XGetWindowAttributes(d, ownerWindow, &ownerAttributes)) {
        ::Window child = 0;
        XTranslateCoordinates(d, ownerWindow, root, ownerAttributes.width / 2,
                              ownerAttributes.height / 2, &centreX, &centreY, &child);
    }
    // Clamped at 0, so a box larger than the space left of or above the centre starts at the
    // screen's edge rather than off it.
    const int x = std::max(0, centreX - box.Width() / 2);
    const int y = std::max(0, centreY - box.Height() / 2);
    const ::Window window =
        XCreateSimpleWindow(d, root, x, y, unsigned(box.Width()), unsigned(box.Height()), 1,
                            BlackPixel(d, screen), box.Background());
    // Both names are set: XStoreName writes a Latin-1 string, while _NET_WM_NAME is read as UTF-8.
    XStoreName(d, window, caption.c_str());
    XChangeProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False),
                    XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(caption.data()), int(caption.size()));
    if (ownerWindow) XSetTransientForHint(d, window, ownerWindow);
    // A dialog that stays above the game, also when the game covers the screen.
    SetAtomProperty(d, window, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG");
    SetAtomProperty(d, window, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE");
    XSizeHints* hints = XAllocSizeHints();
    if (hints) {
        // Equal minimum and maximum sizes ask the window manager not to resize the box, whose
        // layout is fixed.
        hints->flags = PPosition | PMinSize | PMaxSize;
        hints->x = x;
        hints->y = y;
        hints->min_width = hints->max_width = box.Width();
        hints->min_height = hints->max_height = box.Height();
        XSetWMNormalHints(d, window, hints);
        XFree(hints);
    }
    Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    // With WM_DELETE_WINDOW, the window manager's close button arrives as a ClientMessage instead
    // of destroying the window.
    XSetWMProtocols(d, window, &deleteWindow, 1);
    XSelectInput(d, window,
                 ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                     StructureNotifyMask);
    // The keys go back where they were (the game's window) once the box is gone.
    ::Window focusBefore = 0;
    int revertBefore = RevertToParent;
    XGetInputFocus(d, &focusBefore, &revertBefore);
    XMapRaised(d, window);
    const GC gc = XCreateGC(d, window, 0, nullptr);
    XSetFont(d, gc, font->fid);

    std::optional<int> answer;
    // The button under a left press. An answer needs the release on that same button, so dragging
    // off it cancels.
    int pressed = -1;
    while (!answer) {
        // Reading stops once the connection is lost, since calls on it then do nothing.
        while (!XConnectionLost() && XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            switch (event.type) {
            case MapNotify:
                // Where no window manager hands out the focus, take it for the keys.
                XSetInputFocus(d, window, RevertToParent, CurrentTime);
                break;
            case Expose:
                // Only the last Expose of a run redraws, and it redraws the whole box.
                if (event.xexpose.count == 0) box.Draw(window, gc);
                break;
            case ButtonPress:
                if (event.xbutton.button == Button1)
                    pressed = box.ButtonAt(event.xbutton.x, event.xbutton.y);
                break;
            case ButtonRelease:
                if (event.xbutton.button == Button1 && pressed >= 0 &&
                    box.ButtonAt(event.xbutton.x, event.xbutton.y) == pressed)
                    answer = box.Answer(pressed);
                pressed = -1;
                break;
            case KeyPress:
                answer = box.Key(XLookupKeysym(&event.xkey, 0));
                // Redrawn after every key, so a moved focus shows at once.
                box.Draw(window, gc);
                break;
            case ClientMessage:
                if (Atom(event.xclient.data.l[0]) == deleteWindow) answer = closeAnswer;
                break;
            default:
                break;
            }
            if (answer) break;
        }
        if (answer) break;
        // Checked only once the queue is empty, so events already received are handled first.
        if (XConnectionLost() || (keepWaiting && !keepWaiting())) {
            answer = 0;
            break;
        }
        // Sends the requests made so far before sleeping. The poll wakes on the server's next data
        // or after kPollMs.
        XFlush(d);
        pollfd readable{ConnectionNumber(d), POLLIN, 0};
        poll(&readable, 1, kPollMs);
    }
    // After a lost connection nothing is freed here. The handle still calls XCloseDisplay on
    // return.
    if (!XConnectionLost()) {
        XFreeGC(d, gc);
        XDestroyWindow(d, window);
        // The focus goes back to its earlier holder with its earlier revert mode.
        if (focusBefore != 0) XSetInputFocus(d, focusBefore, revertBefore, CurrentTime);
        XFreeFont(d, font);
        // Waits until the server has handled the destroy and the focus change before the
        // connection closes.
        XSync(d, False);
    }
    return answer;
}

} // namespace Quilo::detail
