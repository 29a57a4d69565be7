#include "game/GameApp.h"

#include "game/Board.h"
#include "game/GameAssets.h"

#include "graphics/ImageFont.h"

GameApp::GameApp(Quilo::Clock& clock) : ZurerEzaBase(clock) {
    productName = "Zubbos 3 - Quorvian Planets (DEMO)";
    productVersion = "v1.0";
    title = productName + " - " + productVersion;
    registryKey = "Tolbrek\\Zubbos3";
    width = kGameWidth;
    height = kGameHeight;
    autoEnable3D = true;
    save3DChoice = false;
}

GameApp::~GameApp() {
    if (board) {
        GetWidgetManager().RemoveChild(board.get());
        board.reset();
    }
}

void GameApp::OnLoadingFinished() {
    if (IsShuttingDown()) return;
    board = std::make_unique<Board>(this);
    board->Resize(0, 0, width, height);
    GetWidgetManager().AddChild(board.get());
    GetWidgetManager().SetFocus(board.get());
    smallFont = std::make_unique<Quilo::ImageFont>(this, kSmallFontPath);
    largeFont = std::make_unique<Quilo::ImageFont>(this, kLargeFontPath);
}
