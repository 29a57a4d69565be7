// GameApp: the game's application object. It gives the framework the game's identity
// (title, version, settings key, 1024 x 768 game area) and, once loading has finished,
// creates the Board and the two bitmap fonts. It owns the board (removed and deleted by
// the destructor) and the fonts (released by the board's quit screen). Constructing it
// opens no window, so tools and tests can build it without Init.
#pragma once

#include <memory>

namespace Quilo {
class ImageFont;
}
class Board;

inline constexpr int kGameWidth = 1024;
inline constexpr int kGameHeight = 768;

class GameApp {
  public:
    GameApp();
    ~GameApp();

    // Creates the board covering the game area, gives it the focus and loads the fonts.
    void OnLoadingFinished();

    std::unique_ptr<Board> board;
    std::unique_ptr<Quilo::ImageFont> smallFont;
    std::unique_ptr<Quilo::ImageFont> largeFont;
};
