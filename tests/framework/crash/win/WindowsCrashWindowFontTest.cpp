// The crash window on a Windows that lacks the faces it asks for (Tahoma, Courier New and
// the Arial every missing face falls back to): it draws with the game's own font, so its
// saved line, its report and its button label show. The faces are made unavailable as a
// user's font entry whose file is gone does it: the per-user entry is read first.
#include "framework/crash/CrashWindow_internal.h"
#include "graphics/SysFont.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace Quilo {
namespace {

constexpr const char* kFontsKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
const std::string kOwnFont = std::string(ZUBBOS_DATA_DIR) + "/fonts/Foo24.txt";

// While it lives, the per-user font entry `value` names a file that does not exist; the
// entry the user had before is put back afterwards.
class MissingFace {
  public:
    explicit MissingFace(const std::string& value) : value_(value) {
        RegCreateKeyExA(HKEY_CURRENT_USER, kFontsKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                        &key_, nullptr);
        char before[MAX_PATH];
        DWORD size = sizeof before;
        if (RegGetValueA(key_, nullptr, value.c_str(), RRF_RT_REG_SZ, nullptr, before, &size) ==
            ERROR_SUCCESS)
            before_ = before;
        const std::string gone = "C:\\no such folder\\gone.ttf";
        RegSetValueExA(key_, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(gone.c_str()),
                       DWORD(gone.size() + 1));
    }
    ~MissingFace() {
        if (before_) {
            RegSetValueExA(key_, value_.c_str(), 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(before_->c_str()),
                           DWORD(before_->size() + 1));
        } else {
            RegDeleteValueA(key_, value_.c_str());
        }
        RegCloseKey(key_);
    }
    MissingFace(const MissingFace&) = delete;
    MissingFace& operator=(const MissingFace&) = delete;

  private:
    std::string value_;
    HKEY key_ = nullptr;
    std::optional<std::string> before_;
};

// Pixels of text (near black) inside a part of the window's picture.
int TextPixels(const std::vector<uint32_t>& picture, int left, int top, int width, int height) {
    int count = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            const uint32_t pixel = picture[size_t(y) * detail::kCrashWindowWidth + size_t(x)];
            const bool dark =
                ((pixel >> 16) & 0xFF) < 96 && ((pixel >> 8) & 0xFF) < 96 && (pixel & 0xFF) < 96;
            count += dark ? 1 : 0;
        }
    return count;
}

TEST(WindowsCrashWindowFont, WithoutTheSystemFacesTheWindowShowsItsTextInTheGamesFont) {
    const MissingFace tahoma("Tahoma (TrueType)");
    const MissingFace courier("Courier New (TrueType)");
    const MissingFace arial("Arial (TrueType)");
    ASSERT_FALSE(SysFont("Tahoma", 8, 0).IsLoaded()) << "the face is still there";
    ASSERT_FALSE(SysFont("Courier New", 8, 0).IsLoaded()) << "the face is still there";

    const std::vector<uint32_t> picture = detail::DrawCrashWindow(
        "Exception: Access Violation (code 0xc0000005)\r\nModule: zubbos3.exe\r\n",
        "The report was saved as crash.txt.", kOwnFont);
    ASSERT_EQ(picture.size(), size_t(detail::kCrashWindowWidth) * detail::kCrashWindowHeight);
    // Inside the frames each part draws: the saved line, the report box, the button.
    const struct {
        const char* part;
        int left, top, width, height;
    } parts[] = {
        {"saved line", 8, 8, 384, 84},
        {"report", 12, 96, 376, 160},
        {"button label", 152, 270, 96, 20},
    };
    for (const auto& part : parts)
        EXPECT_GT(TextPixels(picture, part.left, part.top, part.width, part.height), 20)
            << "no text in the " << part.part;
}

} // namespace
} // namespace Quilo
