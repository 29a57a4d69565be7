#include "game/GameApp.h"

#include "game/Board.h"
#include "game/GameAssets.h"

#include "graphics/DDImage.h"
#include "graphics/FontHost.h"
#include "graphics/ImageFont.h"

namespace {

// Lends the application's picture loading and error display to a font while it loads.
class AppFontHost final : public Quilo::FontHost {
  public:
    explicit AppFontHost(GameApp& app) : app_(app) {}

    std::shared_ptr<Quilo::MemoryImage>
    GetCachedImage(const std::string& path, const std::string& variant, bool& isNew) override {
        (void)variant;
        isNew = true;
        return std::shared_ptr<Quilo::MemoryImage>(app_.LoadImage(path, true));
    }
    void ShowError(const std::string& message) override { app_.ShowError(message); }

  private:
    GameApp& app_;
};

} // namespace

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
    AppFontHost fontHost(*this);
    smallFont = std::make_unique<Quilo::ImageFont>(&fontHost, kSmallFontPath);
    largeFont = std::make_unique<Quilo::ImageFont>(&fontHost, kLargeFontPath);
}
