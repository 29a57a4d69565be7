#include "framework/crash/CrashWindow.h"

#include "framework/crash/CrashReporter.h"
#include "framework/crash/CrashWindow_internal.h"

#include "files/PakInterface.h"
#include "graphics/Graphics.h"
#include "graphics/ImageFont.h"
#include "graphics/MemoryImage.h"
#include "graphics/StandaloneFontHost.h"
#include "graphics/SysFont.h"
#include "platform/Clipboard.h"
#include "platform/CrashSignals.h"
#include "platform/MessageBox.h"
#include "platform/SelfProcess.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace Quilo {
namespace {

// Set by a program that shows the window when started for it (ShowCrashWindowIfAsked);
// any other (a test, a tool) would not understand the request.
bool gWindowOffered = false;

constexpr const char* kWindowOption = "--crash-window";
constexpr const char* kWindowOptionNoClipboard = "--crash-window=noclipboard";
// More than any report (they are cut at 64 KiB); the rest of a longer input is dropped.
constexpr size_t kMaxReportBytes = 1 << 20;

constexpr int kWidth = detail::kCrashWindowWidth;
constexpr int kHeight = detail::kCrashWindowHeight;
constexpr Rect kIntroBox{8, 8, 384, 84};
constexpr Rect kReportBox{8, 92, 384, 168};
constexpr Rect kCloseButton{150, 268, 100, 24};
constexpr int kTextInset = 4;
// Lines a wheel step scrolls.
constexpr int kWheelLines = 3;
// Where the window process finds the program's own font when it was started in a folder
// of packed data.
constexpr const char* kOwnFontArchive = "main.pak";
// A window process still running this long after a quit signal is killed.
constexpr int kWindowQuitMs = 2000;

constexpr Color kFace{212, 208, 200, 255};
constexpr Color kLight{255, 255, 255, 255};
constexpr Color kShadow{128, 128, 128, 255};
constexpr Color kDark{64, 64, 64, 255};
constexpr Color kText{0, 0, 0, 255};

// The system's faces at 8 points; the program's own font a little larger, as a bitmap
// font scaled down blurs sooner than a face drawn at its size.
constexpr int kSystemFontPoints = 8;
constexpr int kOwnFontPoints = 12;

// The report's lines, without their "\r", tabs as spaces; a line longer than `columns`
// goes on in the next, indented, so that nothing is cut at the box's edge.
std::vector<std::string> SplitLines(const std::string& report, size_t columns) {
    constexpr const char* kContinued = "  ";
    columns = std::max<size_t>(columns, 8);
    std::vector<std::string> lines(1);
    for (const char ch : report) {
        if (ch == '\n') {
            lines.emplace_back();
            continue;
        }
        if (ch == '\r') continue;
        if (lines.back().size() >= columns) lines.emplace_back(kContinued);
        if (ch == '\t') {
            lines.back() += "    ";
        } else {
            lines.back() += ch;
        }
    }
    while (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}

// Words laid into lines no wider than `width` pixels (a word wider than that stands alone).
std::vector<std::string> WrapWords(const std::string& text, Font& font, int width) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && font.StringWidth(longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void DrawSunken(Graphics& g, const Rect& box) {
    g.SetColor(kShadow);
    g.FillRect(box.x, box.y, box.width, 1);
    g.FillRect(box.x, box.y, 1, box.height);
    g.SetColor(kLight);
    g.FillRect(box.x, box.y + box.height - 1, box.width, 1);
    g.FillRect(box.x + box.width - 1, box.y, 1, box.height);
    g.FillRect(box.x + 1, box.y + 1, box.width - 2, box.height - 2);
}

// The system face, or where the system lacks it (a Windows without its usual faces draws
// nothing with it) the program's own bitmap font, so that the report is always shown.
std::unique_ptr<Font> OpenFont(const std::string& face, const std::string& ownFont,
                               FontHost& host) {
    auto system = std::make_unique<SysFont>(face, kSystemFontPoints, 0);
    if (system->IsLoaded() || ownFont.empty()) return system;
    auto own = std::make_unique<ImageFont>(&host, ownFont);
    if (!own->IsLoaded()) return system;
    own->SetPointSize(kOwnFontPoints);
    return own;
}

class ReportView {
  public:
    ReportView(const std::string& report, const std::string& savedLine, const std::string& ownFont)
        : fontHost_([](const std::string& message) {
              std::fprintf(stderr, "Fatal Error!: %s\n", message.c_str());
          }),
          textFont_(OpenFont("Courier New", ownFont, fontHost_)),
          labelFont_(OpenFont("Tahoma", ownFont, fontHost_)) {
        const int columnWidth = std::max(textFont_->StringWidth("M"), 1);
        lines_ = SplitLines(report, size_t((kReportBox.width - 2 * kTextInset) / columnWidth));
        introLines_ = WrapWords(savedLine, *labelFont_, kIntroBox.width);
        picture_.Create(kWidth, kHeight);
    }

    // True when the window should close.
    bool Handle(const WindowMessage& message) {
        switch (message.type) {
        case MessageType::Close:
            return true;
        case MessageType::MouseMove:
            pointerInButton_ =
                kCloseButton.Contains(PointX(message.lParam), PointY(message.lParam));
            break;
        case MessageType::LeftButtonDown:
            pointerInButton_ =
                kCloseButton.Contains(PointX(message.lParam), PointY(message.lParam));
            pressed_ = pointerInButton_;
            break;
        case MessageType::LeftButtonUp: {
            const bool click =
                pressed_ && kCloseButton.Contains(PointX(message.lParam), PointY(message.lParam));
            pressed_ = false;
            if (click) return true;
            break;
        }
        case MessageType::MouseWheel:
            Scroll(-WheelDelta(message.wParam) / kWheelStep * kWheelLines);
            break;
        case MessageType::KeyDown:
            return Key(int(message.wParam));
        default:
            return false;
        }
        changed_ = true;
        return false;
    }

    bool Changed() const { return changed_; }

    MemoryImage& Draw() {
        changed_ = false;
        Graphics g(picture_);
        g.SetColor(kFace);
        g.FillRect(0, 0, kWidth, kHeight);
        // The introduction says where the report went, on the window's face: an empty
        // white box there would only look like something failed to show.
        DrawIntro(g);
        DrawSunken(g, kReportBox);
        DrawReport(g);
        DrawButton(g);
        return picture_;
    }

  private:
    int VisibleLines() {
        return std::max(
            (kReportBox.height - 2 * kTextInset) / std::max(textFont_->GetLineSpacing(), 1), 1);
    }

    void Scroll(int lines) {
        const int lastTop = std::max(int(lines_.size()) - VisibleLines(), 0);
        topLine_ = std::clamp(topLine_ + lines, 0, lastTop);
    }

    bool Key(int key) {
        switch (key) {
        case kVkEscape:
        case kVkReturn:
        case kVkSpace:
            return true;
        case kVkUp:
            Scroll(-1);
            break;
        case kVkDown:
            Scroll(1);
            break;
        case kVkPrior:
            Scroll(-VisibleLines());
            break;
        case kVkNext:
            Scroll(VisibleLines());
            break;
        case kVkHome:
            Scroll(-int(lines_.size()));
            break;
        case kVkEnd:
            Scroll(int(lines_.size()));
            break;
        default:
            return false;
        }
        changed_ = true;
        return false;
    }

    void DrawReport(Graphics& g) {
        Graphics inside(g);
        inside.ClipRect(kReportBox.x + 2, kReportBox.y + 2, kReportBox.width - 4,
                        kReportBox.height - 4);
        inside.SetFont(textFont_.get());
        inside.SetColor(kText);
        int baseline = kReportBox.y + kTextInset + textFont_->GetAscent();
        for (int i = topLine_; i < int(lines_.size()) && i < topLine_ + VisibleLines(); ++i) {
            inside.DrawString(lines_[size_t(i)], kReportBox.x + kTextInset, baseline);
            baseline += textFont_->GetLineSpacing();
        }
    }

    void DrawIntro(Graphics& g) {
        Graphics inside(g);
        inside.ClipRect(kIntroBox.x, kIntroBox.y, kIntroBox.width, kIntroBox.height);
        inside.SetFont(labelFont_.get());
        inside.SetColor(kText);
        int baseline = kIntroBox.y + labelFont_->GetAscent();
        for (const std::string& line : introLines_) {
            inside.DrawString(line, kIntroBox.x, baseline);
            baseline += labelFont_->GetLineSpacing();
        }
    }

    void DrawButton(Graphics& g) {
        const Rect& b = kCloseButton;
        const bool down = pressed_ && pointerInButton_;
        g.SetColor(down ? kDark : kLight);
        g.FillRect(b.x, b.y, b.width, 1);
        g.FillRect(b.x, b.y, 1, b.height);
        g.SetColor(down ? kLight : kDark);
        g.FillRect(b.x, b.y + b.height - 1, b.width, 1);
        g.FillRect(b.x + b.width - 1, b.y, 1, b.height);
        g.SetColor(kFace);
        g.FillRect(b.x + 1, b.y + 1, b.width - 2, b.height - 2);
        const char* label = "Close Now";
        const int shift = down ? 1 : 0;
        g.SetFont(labelFont_.get());
        g.SetColor(kText);
        g.DrawString(label, b.x + (b.width - labelFont_->StringWidth(label)) / 2 + shift,
                     b.y + (b.height + labelFont_->GetAscent() - labelFont_->GetDescent()) / 2 +
                         shift);
    }

    StandaloneFontHost fontHost_;
    std::unique_ptr<Font> textFont_;
    std::unique_ptr<Font> labelFont_;
    std::vector<std::string> lines_;
    std::vector<std::string> introLines_;
    MemoryImage picture_;
    int topLine_ = 0;
    bool pressed_ = false;
    bool pointerInButton_ = false;
    bool changed_ = true;
};

} // namespace

bool CrashWindowCanBeSeen() {
    return gWindowOffered && BoxCanBeSeen();
}

bool RunCrashWindowProcess(const char* report, size_t length, const char* savedLine,
                           bool copyToClipboard) {
    const char* const arguments[] = {copyToClipboard ? kWindowOption : kWindowOptionNoClipboard,
                                     savedLine};
    return RunSelfWithInput(arguments, 2, report, length, QuitRequestedDuringCrash, kWindowQuitMs);
}

int ShowCrashWindowIfAsked(int argc, char** argv, const std::string& ownFont) {
    gWindowOffered = true;
    if (argc != 2 && argc != 3) return -1;
    const bool copy = std::strcmp(argv[1], kWindowOption) == 0;
    if (!copy && std::strcmp(argv[1], kWindowOptionNoClipboard) != 0) return -1;
    // A fault of the window's own goes to standard error: the report it shows stays.
    KeepCrashReportsOffDisk();
    const std::string report = ReadStandardInput(kMaxReportBytes);
    // Started in the crashed program's folder: its data is here, archived or loose.
    PakInterface files;
    if (!ownFont.empty()) files.MountArchive(kOwnFontArchive);
    return ShowCrashWindow(report, argc == 3 ? argv[2] : "", copy, ownFont) ? 0 : 1;
}

bool ShowCrashWindow(const std::string& report, const std::string& savedLine, bool copyToClipboard,
                     const std::string& ownFont) {
    std::string error;
    WindowPlacement placement;
    placement.x = 64;
    placement.y = 64;
    const std::unique_ptr<Window> window =
        Window::Create("Fatal Error!", kWidth, kHeight, placement, error);
    if (!window) {
        std::fprintf(stderr, "Fatal Error!: %s\n", error.c_str());
        return false;
    }
    window->Show();
    window->Raise();
    if (copyToClipboard) SetClipboardText(report);

    ReportView view(report, savedLine, ownFont);
    // The crashed process waits for this one; once it is gone (killed), so is the window.
    StarterStillRuns();
    std::vector<WindowMessage> messages;
    while (StarterStillRuns()) {
        messages.clear();
        window->PumpEvents(messages);
        bool repaint = view.Changed();
        for (const WindowMessage& message : messages) {
            if (view.Handle(message)) return true;
            repaint = repaint || message.type == MessageType::Paint || view.Changed();
        }
        if (repaint) {
            window->Present(view.Draw().GetPixels(), kWidth, kHeight);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    return true;
}

namespace detail {

std::vector<uint32_t> DrawCrashWindow(const std::string& report, const std::string& savedLine,
                                      const std::string& ownFont) {
    ReportView view(report, savedLine, ownFont);
    const uint32_t* pixels = view.Draw().GetPixels();
    return std::vector<uint32_t>(pixels, pixels + size_t(kWidth) * kHeight);
}

} // namespace detail

} // namespace Quilo
