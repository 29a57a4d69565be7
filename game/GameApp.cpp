/*
 * Sets up the game's application object. The constructor fixes its identity and game size, and
 * OnLoadingFinished creates the board and both fonts. Dialogs take the game's fonts when those
 * exist. The state log runs in three steps: the option records an absolute path, OnInitFinished
 * opens the file, and OnUpdateDone writes one JSON line per update. ChangeDisplayMode mirrors the
 * resulting mode into gameState.fullScreen.
 */
#include "game/GameApp.h"

#include "game/Board.h"
#include "game/GameAssets.h"
#include "game/GameState.h"
#include "game/StateJson.h"

#include "framework/dialogs/Dialog.h"
#include "graphics/ImageFont.h"

#include <algorithm>
#include <filesystem>

GameApp::GameApp(Quilo::Clock& clock) : ZurerEzaBase(clock) {
    productName = "Zubbos 3 - Quorvian Planets (DEMO)";
    productVersion = "v" ZUBBOS_GAME_VERSION;
    title = productName + " - " + productVersion;
    registryKey = "Tolbrek\\Zubbos3";
    width = kGameWidth;
    height = kGameHeight;
    autoEnable3D = true;
    save3DChoice = false;
}

GameApp::~GameApp() {
    if (board) {
        // The board leaves the widget manager before it is deleted, so the manager keeps no
        // pointer to a freed widget.
        GetWidgetManager().RemoveChild(board.get());
        board.reset();
    }
}

void GameApp::OnLoadingFinished() {
    // A shut-down begun during loading leaves no board and no fonts, so later code must allow for
    // them being null.
    if (IsShuttingDown()) return;
    board = std::make_unique<Board>(this);
    board->Resize(0, 0, width, height);
    GetWidgetManager().AddChild(board.get());
    GetWidgetManager().SetFocus(board.get());
    smallFont = std::make_unique<Quilo::ImageFont>(this, kSmallFontPath);
    largeFont = std::make_unique<Quilo::ImageFont>(this, kLargeFontPath);
}

std::unique_ptr<Quilo::Dialog>
GameApp::CreateDialogObject(int id, bool modal, const std::string& header, const std::string& lines,
                            const std::string& footer, Quilo::DialogButtons buttons) {
    auto dialog = ZurerEzaBase::CreateDialogObject(id, modal, header, lines, footer, buttons);
    if (largeFont) dialog->UseTitleFont(*largeFont);
    if (smallFont) {
        dialog->UseBodyFont(*smallFont);
        dialog->UseButtonFont(*smallFont);
        // The button row grows to fit the font but never shrinks. Example: a font height of 24 and
        // a row height of 20 give 32.
        dialog->buttonRowHeight = std::max(dialog->buttonRowHeight, smallFont->GetHeight() + 8);
    }
    return dialog;
}

void GameApp::ApplyCommandLineOption(const std::string& name, const std::string& value) {
    if (name != "--state-log") {
        ZurerEzaBase::ApplyCommandLineOption(name, value);
        return;
    }
    // Named from where the game was started, before it changes to its data folder.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(value, error);
    // If the path cannot be made absolute, the value is kept as typed.
    stateLogPath_ = error ? value : absolute.string();
}

void GameApp::BeforeWidgetSetup() {
    // Only a playback keeps the windowed mode read from the settings.
    if (!playingDemo) isWindowed = false;
}

void GameApp::OnInitFinished() {
    if (stateLogPath_.empty()) return;
    // Binary: the log is compared byte for byte with the one written on another system.
    stateLog_.reset(std::fopen(stateLogPath_.c_str(), "wb"));
    if (!stateLog_) {
        ShowError("Cannot write the state log " + stateLogPath_);
        // An unwritable log ends the run with exit code 1 rather than playing on unlogged.
        ExitImmediately(1);
    }
    // Whole lines as they are written, so that a script can follow the run as it goes.
    std::setvbuf(stateLog_.get(), nullptr, _IOLBF, 0);
}

std::string GameApp::CommandLineHelp() const {
    return ZurerEzaBase::CommandLineHelp() +
           "  --state-log=FILE     write the game state after every update to FILE, one\n"
           "                       JSON line each (the same in a recording and its playback)\n";
}

void GameApp::OnUpdateDone() {
    if (!stateLog_) return;
    // The line is built from the global gameState after this update, numbered by updateCount.
    const std::string line = PlayStateJson(updateCount, gameState, nullptr);
    std::fputs(line.c_str(), stateLog_.get());
    std::fputc('\n', stateLog_.get());
}

void GameApp::ChangeDisplayMode(bool windowed, bool hardware3D, bool force) {
    ZurerEzaBase::ChangeDisplayMode(windowed, hardware3D, force);
    // The flag is read from isWindowed after the base call, so it records the mode actually set,
    // not the one asked for.
    gameState.fullScreen = !isWindowed;
}
