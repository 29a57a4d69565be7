// ZurerEzaBase: the developer keys, available after Ctrl+Alt+D: performance timer (F2),
// frame-rate readout (F3, Shift+F3), video statistics (F8), acceleration switch (Shift+F8),
// single steps and slow motion (F10, Shift+F10, Ctrl+F10), screenshots (F11), image dump
// (Shift+F11) and a check of the font descriptors (Alt+R).
#include "audio/SoundManager.h"
#include "files/PakInterface.h"
#include "framework/app/ImageSet.h"
#include "framework/app/WindowDisplayAdapter.h"
#include "framework/app/ZurerEzaBase.h"
#include "framework/devtools/FpsDisplay.h"
#include "framework/devtools/ImageReport.h"
#include "framework/devtools/PerfTimer.h"
#include "framework/devtools/Screenshot.h"
#include "graphics/DDInterface.h"
#include "graphics/FontData.h"
#include "graphics/MemoryImage.h"
#include "platform/AppDataFolder.h"
#include "platform/GpuDevice.h"
#include "platform/VirtualKeys.h"

#include <array>
#include <cstdio>
#include <mutex>
#include <set>

namespace Quilo {
namespace {

constexpr int kVkF2 = kVkF1 + 1;
constexpr int kVkF3 = kVkF1 + 2;
constexpr int kVkF8 = kVkF1 + 7;
constexpr int kVkF10 = kVkF1 + 9;
constexpr int kVkF11 = kVkF1 + 10;

} // namespace

// There is no desktop-wide "menu command" sound to play here; the terminal bell is the
// nearest thing a developer watching the output hears.
void ZurerEzaBase::PlayMenuCommandSound() {
    std::fputs("\a", stderr);
}

bool ZurerEzaBase::DevKeyDown(int key) {
    const WidgetManager& widgets = *widgetManager_;
    // During a playback the widgets hold the recording's keys, not the player's: Shift+F10
    // read as F10 there froze the playback for good.
    const bool shift = devKeyFromPlayer_ ? shiftDown_ : widgets.IsKeyDown(kVkShift);
    const bool ctrl = devKeyFromPlayer_ ? ctrlDown_ : widgets.IsKeyDown(kVkControl);
    switch (key) {
    case kVkF2:
        if (perfTimer_) {
            const std::string results = perfTimer_->Results();
            perfTimer_.reset();
            ShowMessageBox(results, "Perf Results");
        } else {
            DropUpdateBacklog();
            perfTimer_ = std::make_unique<PerfTimer>();
        }
        return true;
    case kVkF3:
        if (shift) {
            ShowFps(true);
            fpsMode = (fpsMode + 1) % 2;
        } else {
            ShowFps(!fpsDisplay_);
        }
        return true;
    case kVkF8:
        if (shift) {
            SetHardwareAcceleration(!Is3DAccelerated(), true);
            ShowMessageBox(std::string("3D-Mode: ") + (Is3DAccelerated() ? "ON" : "OFF"),
                           "Mode Switch");
        } else {
            PlayMenuCommandSound();
            ShowMessageBox(VideoStatsText(), "Video Stats");
        }
        return true;
    case kVkF10:
        if (ctrl) {
            updateMultiplier = updateMultiplier == 0.25 ? 1.0 : 0.25;
        } else if (shift) {
            singleStepMode = 0;
            DropUpdateBacklog();
        } else {
            singleStepMode = 1;
        }
        return true;
    case kVkF11:
        if (shift) {
            DumpRegisteredImages();
        } else {
            TakeScreenshot();
            DropUpdateBacklog();
        }
        return true;
    case 'R':
        if (!(devKeyFromPlayer_ ? altDown_ : widgets.IsKeyDown(kVkMenu))) return false;
        if (ReloadFontDescriptors()) PlayMenuCommandSound();
        return true;
    default:
        return false;
    }
}

void ZurerEzaBase::ShowFps(bool on) {
    if (on == (fpsDisplay_ != nullptr)) return;
    fpsDisplay_ = on ? std::make_unique<FpsDisplay>() : nullptr;
    // The readout is drawn over the widgets: repaint them to take it away.
    widgetManager_->InvalidateAll();
}

std::string ZurerEzaBase::TakeScreenshot() {
    auto* screen = dynamic_cast<MemoryImage*>(widgetManager_->GetScreenImage());
    if (!screen) return "";
    return SaveScreenshot(AppDataFolder(fullCompanyName, productName), *screen);
}

std::vector<DumpEntry> ZurerEzaBase::CollectImageReports() {
    std::vector<DumpEntry> entries;
    if (!imageSet_) return entries;
    const int bitCount = display_ ? display_->rgbBitCount : 32;
    imageSet_->ForEach([&](MemoryImage& image) {
        entries.push_back({&image, DescribeImage(image, bitCount)});
    });
    return entries;
}

bool ZurerEzaBase::DumpRegisteredImages() {
    if (!display_) return false;
    // Held throughout: no image may go away while it is written (writing makes new ones,
    // which the lock lets this thread register).
    const std::lock_guard lock(display_->GetCriticalSection());
    return DumpImages(AppDataFolder(fullCompanyName, productName), CollectImageReports());
}

std::string ZurerEzaBase::VideoStatsText() {
    std::string reason;
    std::string warning;
    const bool supported = Test3D(reason, warning);
    std::array<int, 4> counts{};
    std::array<size_t, 4> bytes{};
    size_t total = 0;
    const std::vector<DumpEntry> entries = CollectImageReports();
    for (const DumpEntry& entry : entries) {
        for (size_t f = 0; f < counts.size(); ++f) {
            if (entry.report.format != kImageFormats[f]) continue;
            ++counts[f];
            bytes[f] += entry.report.bytes;
        }
        total += entry.report.bytes;
    }
    size_t screenBytes = 0;
    if (const Image* screen = widgetManager_->GetScreenImage())
        screenBytes = size_t(screen->GetWidth()) * size_t(screen->GetHeight()) * 4;
    const size_t textureBytes = display_ ? display_->TextureBytes() : 0;
    // What the driver says is still free; "?" where it tells nothing (software drawing).
    const int freeMb = displayWindow_ && displayWindow_->GetDevice()
                           ? displayWindow_->GetDevice()->AvailableVideoMemoryMb()
                           : -1;
    const std::string freeKb = freeMb < 0 ? "?" : GroupThousands(size_t(freeMb) * 1024);

    char line[200];
    // Recommended: the test passed without a warning (such as low video memory).
    const char* verdict = !supported        ? "Unsupported"
                          : warning.empty() ? "Recommended"
                                            : "Supported";
    std::snprintf(line, sizeof line, "3D-Mode is %s (3D is %s on this system)\r\n\r\n",
                  Is3DAccelerated() ? "ON" : "OFF", verdict);
    std::string text = line;
    std::snprintf(line, sizeof line, "Num Images: %d\r\n", int(entries.size()));
    text += line;
    std::snprintf(line, sizeof line, "Num Sounds: %d\r\n",
                  soundManager_ ? soundManager_->CountSounds() : 0);
    text += line;
    // In use by this program (the screen and the textures) / still free.
    std::snprintf(line, sizeof line, "Video Memory: %s/%s KB\r\n",
                  GroupThousands((screenBytes + textureBytes) / 1024).c_str(), freeKb.c_str());
    text += line;
    std::snprintf(line, sizeof line, "Texture Memory: %s KB\r\n",
                  GroupThousands(textureBytes / 1024).c_str());
    text += line;
    for (size_t f = 0; f < counts.size(); ++f) {
        std::snprintf(line, sizeof line, "%s: %d - %s KB\r\n", kImageFormats[f], counts[f],
                      GroupThousands(bytes[f] / 1024).c_str());
        text += line;
    }
    std::snprintf(line, sizeof line, "Total: %s KB\r\n", GroupThousands(total / 1024).c_str());
    return text + line;
}

void ZurerEzaBase::ReinitialiseImages() {
    if (imageSet_) imageSet_->ForEach([](MemoryImage& image) { image.Reinitialise(); });
}

void ZurerEzaBase::DropAllNativeCopies() {
    if (imageSet_) imageSet_->ForEach([](MemoryImage& image) { image.DropNativeCopy(); });
}

void ZurerEzaBase::DropAllExtraCaches() {
    if (imageSet_) imageSet_->ForEach([](MemoryImage& image) { image.DropExtraCaches(); });
}

bool ZurerEzaBase::ReloadFontDescriptors() {
    // Through the file layer: an installed game keeps its fonts in main.pak only. The
    // layer lists archived entries first, then loose files, so a name may come twice.
    std::set<std::string> names;
    PakFindData found;
    if (PakSearch* search = PakFindFirstFile(fontFolder + "/*.txt", &found)) {
        do {
            if (!(found.attributes & PakFindData::kDirectory)) names.insert(found.fileName);
        } while (PakFindNextFile(search, &found));
        PakFindClose(search);
    }
    bool allLoaded = true;
    for (const std::string& name : names) {
        FontData font;
        // Errors of the descriptor are shown through ShowError, with file and line.
        font.Load(this, fontFolder + "/" + name);
        allLoaded = font.IsInitialised() && allLoaded;
    }
    std::fprintf(stderr, "Font descriptors in %s: %d read, %s\n", fontFolder.c_str(),
                 int(names.size()), allLoaded ? "all good" : "with errors");
    return allLoaded && !names.empty();
}

} // namespace Quilo
