// ZurerEzaBase: the 3-D acceleration switch: chosen at start-up from "Is3D" and the
// capability test, switched at run time (re-initialising the display and the images),
// dropped when the device fails, and confirmed with the player at exit.
#include "framework/app/AccelerationChoice.h"
#include "framework/app/ImageSet.h"
#include "framework/app/ZurerEzaBase.h"
#include "framework/widgets/WidgetManager.h"

#include <cstdio>

namespace Quilo {

void ZurerEzaBase::ChooseAccelerationAtStart() {
    std::optional<bool> stored;
    if (bool value = false; SettingsReadBool("Is3D", value)) stored = value;
    if (!NeedsCapabilityTest(stored, autoEnable3D)) return;
    std::string reason;
    std::string warning;
    const StartAcceleration choice =
        Quilo::ChooseAccelerationAtStart(stored, Test3D(reason, warning));
    if (choice.eraseStored) SettingsErase("Is3D");
    display_->SetAccelerationEnabled(choice.accelerate);
}

void ZurerEzaBase::SetHardwareAcceleration(bool on, bool reinit) {
    if (!display_ || display_->IsAccelerationEnabled() == on) return;
    accelerationSwitched_ = true;
    display_->SetAccelerationEnabled(on);
    if (!reinit) return;
    // The old route's textures and caches would only hold memory: the images are
    // brought back into their chosen form for the new route below.
    DropAllExtraCaches();
    widgetManager_->SetScreenImage(nullptr);
    if (SetupDisplay() != 0) {
        if (!on) {
            ShowError(GetString("FAILED_INIT_DIRECTDRAW", "Failed to initialize DirectDraw: ") +
                      display_->GetLastError());
            ExitImmediately(1);
        }
        std::fprintf(stderr, "3-D drawing refused (%s); drawing in software\n",
                     display_->GetLastError().c_str());
        SetHardwareAcceleration(false, true);
        return;
    }
    ReinitialiseImages();
    widgetManager_->SetScreenImage(&display_->GetScreenImage());
    widgetManager_->InvalidateAll();
}

void ZurerEzaBase::SetAlphaOff(bool off) {
    if (!display_ || display_->IsAlphaOff() == off) return;
    display_->SetAlphaOff(off);
    widgetManager_->InvalidateAll();
}

void ZurerEzaBase::ConfirmAccelerationAtExit() {
    if (!save3DChoice || !display_ || registryKey.empty()) return;
    // Nothing changed and nothing went wrong: nothing to ask or store (and no settings
    // read that a demo playback would have to answer).
    if (!accelerationSwitched_ && !display_->HadDrawingProblems()) return;
    std::optional<bool> stored;
    if (bool value = false; SettingsReadBool("Is3D", value)) stored = value;
    std::string reason;
    std::string warning;
    const bool recommended = Test3D(reason, warning) && warning.empty();
    const bool on = display_->IsAccelerationEnabled();
    const ExitAcceleration choice =
        ChooseAccelerationAtExit(accelerationSwitched_, stored, on, recommended);
    const std::string caption =
        companyName + " " +
        GetString("HARDWARE_ACCEL_CONFIRMATION", "Hardware Acceleration Confirmation");
    bool changed = false;
    if (choice.askSwitchedOn) {
        const MessageBoxAnswer answer = ShowMessageBox(
            GetString("HARDWARE_ACCEL_SWITCHED_ON",
                      "Hardware Acceleration was switched on during this session.\r\nIf this "
                      "resulted in slower performance, it should be switched off.\r\nWould you "
                      "like to keep Hardware Acceleration switched on?"),
            caption, MessageBoxButtons::YesNo, MessageBoxKind::Warning);
        // Nobody saw the question (no display): nothing is decided for the player.
        if (answer != MessageBoxAnswer::None) {
            display_->SetAccelerationEnabled(answer == MessageBoxAnswer::Yes);
            if (answer == MessageBoxAnswer::Yes) changed = SettingsWriteBool("Is3D", true);
        }
    } else if (choice.store) {
        changed = SettingsWriteBool("Is3D", *choice.store);
    }
    if (display_->HadDrawingProblems() && display_->IsAccelerationEnabled() && !screenSaverMode) {
        const MessageBoxAnswer answer = ShowMessageBox(
            GetString("HARDWARE_ACCEL_NOT_WORKING",
                      "Hardware Acceleration may not have been working correctly during this "
                      "session.\r\nIf you noticed graphics problems, you may want to turn off "
                      "Hardware Acceleration.\r\nWould you like to keep Hardware Acceleration "
                      "switched on?"),
            caption, MessageBoxButtons::YesNo, MessageBoxKind::Warning);
        if (answer == MessageBoxAnswer::No) changed = SettingsWriteBool("Is3D", false);
    }
    if (changed) FlushSettings();
}

} // namespace Quilo
