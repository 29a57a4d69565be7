// GameApp: the game's application object. It gives the framework the game's identity
// (title, version, settings key, 1024 x 768 game area) and, once loading has finished,
// creates the Board and the two bitmap fonts. It owns the board (taken out of the widget
// manager and deleted by the destructor) and the fonts (released by the board's quit
// screen). Constructing it opens no window, so tools and tests build it without Init.
#pragma once

#include "framework/app/ZurerEzaBase.h"

#include <cstdio>
#include <memory>

namespace Quilo {
class ImageFont;
}
class Board;

inline constexpr int kGameWidth = 1024;
inline constexpr int kGameHeight = 768;

class GameApp : public Quilo::ZurerEzaBase {
  public:
    explicit GameApp(Quilo::Clock& clock = Quilo::SystemClock());
    ~GameApp() override;

    // Creates the board covering the game area, gives it the focus and loads the fonts;
    // nothing once a shut-down has begun.
    void OnLoadingFinished() override;
    // "--state-log=FILE": one JSON line of the game state per update goes to FILE, opened
    // (emptied) only once the start went through (OnInitFinished).
    void ApplyCommandLineOption(const std::string& name, const std::string& value) override;
    void OnInitFinished() override;
    // The game opens straight into full screen, whatever mode the settings kept: the
    // splash asks for full screen anyway, and a window first would show as an empty frame
    // before it. A playback keeps its window.
    void BeforeWidgetSetup() override;
    std::string CommandLineHelp() const override;
    void OnUpdateDone() override;
    // Every change of mode, whoever asks for it (the play screen, Alt+Enter), is kept in
    // the options' full-screen flag: the play screen asks for that flag's mode on every
    // tick and would otherwise undo a change made by a key.
    void ChangeDisplayMode(bool windowed, bool hardware3D, bool force) override;
    using ZurerEzaBase::ChangeDisplayMode;
    // The framework's dialogs (the message boxes drawn in a browser among them) write in
    // the game's bitmap fonts once they are loaded: a browser has no system fonts.
    std::unique_ptr<Quilo::Dialog> CreateDialogObject(int id, bool modal, const std::string& header,
                                                      const std::string& lines,
                                                      const std::string& footer,
                                                      Quilo::DialogButtons buttons) override;

    std::unique_ptr<Board> board;
    std::unique_ptr<Quilo::ImageFont> smallFont;
    std::unique_ptr<Quilo::ImageFont> largeFont;

  private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::string stateLogPath_;
    std::unique_ptr<std::FILE, FileCloser> stateLog_;
};
