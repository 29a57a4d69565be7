// The system message box on an X server of the test's own: what it answers when the
// player closes it with the window's close button instead of answering.
#include "platform/MessageBox.h"

#include "../support/PrivateDisplay.h"

#include <gtest/gtest.h>
// After the test framework: Xlib defines words such as None and Bool as macros.
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace Quilo {
namespace {

// The first viewable window at the top of the display (on a display of our own, the
// box), or 0.
::Window FindShownWindow(Display* display) {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    ::Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

// What a window manager sends when the close button of a window is clicked. It is sent
// again until the box has answered: the window found first may still be the last case's box,
// on its way out. The width of the window it closed last goes to `width`.
bool CloseShownWindowUntilAnswered(const std::atomic<bool>& answered, int* width = nullptr) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    bool sent = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        if (const ::Window box = FindShownWindow(display)) {
            XWindowAttributes attributes;
            if (width && XGetWindowAttributes(display, box, &attributes)) *width = attributes.width;
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = box;
            event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            sent = XSendEvent(display, box, False, NoEventMask, &event) != 0 || sent;
            XFlush(display);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(display);
    return sent;
}

TEST(MessageBox, ClosedWithoutAButtonItAnswersTheRefusal) {
    const testing::PrivateDisplay server;
    if (!server.Ready()) GTEST_SKIP() << "needs Xvfb";
    unsetenv("SDL_VIDEODRIVER");
    struct Case {
        MessageBoxButtons buttons;
        MessageBoxAnswer answer;
    };
    const Case cases[] = {
        {MessageBoxButtons::OkCancel, MessageBoxAnswer::Cancel},
        {MessageBoxButtons::YesNo, MessageBoxAnswer::No},
        {MessageBoxButtons::Ok, MessageBoxAnswer::Ok},
    };
    for (const Case& c : cases) {
        bool closed = false;
        std::atomic<bool> answered{false};
        std::thread closer([&] { closed = CloseShownWindowUntilAnswered(answered); });
        const MessageBoxAnswer answer = ShowMessageBox(MessageBoxKind::Information, c.buttons,
                                                       "Question", "Close me.", nullptr);
        answered = true;
        closer.join();
        ASSERT_TRUE(closed) << "no box came up";
        EXPECT_EQ(answer, c.answer) << int(c.buttons);
    }
}

// A short text under a longer title: the window manager cuts a title wider than its
// window ("Mode Switch" became "M...").
TEST(MessageBox, IsWideEnoughForItsWholeTitle) {
    const testing::PrivateDisplay server;
    if (!server.Ready()) GTEST_SKIP() << "needs Xvfb";
    unsetenv("SDL_VIDEODRIVER");
    const std::string caption = "A title much longer than the text below it";
    int width = 0;
    std::atomic<bool> answered{false};
    std::thread closer([&] { CloseShownWindowUntilAnswered(answered, &width); });
    ShowMessageBox(MessageBoxKind::Information, MessageBoxButtons::Ok, caption, "ON", nullptr);
    answered = true;
    closer.join();

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XFontStruct* font = XLoadQueryFont(display, "fixed");
    ASSERT_NE(font, nullptr);
    const int captionWidth = XTextWidth(font, caption.data(), int(caption.size()));
    XFreeFont(display, font);
    XCloseDisplay(display);
    EXPECT_GE(width, captionWidth + 100) << "the title's width with a title bar's buttons";
}

} // namespace
} // namespace Quilo
