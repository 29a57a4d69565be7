// hello: a window with one button; the button opens a message box, whose OK ends the
// program. Each step is printed with its update count, so that the playback of a
// recorded demo ("hello -play -demofile=hello.dmo") can be checked against the recording.
#include <zubbos/framework/app/ZurerEzaBase.h>
#include <zubbos/framework/dialogs/Dialog.h>
#include <zubbos/framework/widgets/ButtonWidget.h>
#include <zubbos/framework/widgets/WidgetManager.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kHelloButton = 1;
constexpr int kMessageBox = 1;

class HelloApp : public Quilo::ZurerEzaBase {
  public:
    HelloApp() {
        productName = "Hello";
        productVersion = "1.0";
        title = "Hello";
        registryKey = "Examples\\Hello"; // the settings file: ~/.config/Examples.Hello.ini
        width = 320;
        height = 200;
    }

    // The window is open and loading is done: the first place for widgets.
    void OnLoadingFinished() override {
        button_ = std::make_unique<Quilo::ButtonWidget>(kHelloButton, this);
        button_->label = "Say hello";
        button_->Resize(100, 84, 120, 32);
        GetWidgetManager().AddChild(button_.get());
    }

    void Clicked(int id) override {
        if (id != kHelloButton) return;
        std::printf("%d: hello\n", updateCount);
        ShowDialog(kMessageBox, true, "Hello", "Hello, world!", "OK", Quilo::DialogButtons::Footer);
    }

    void DialogClicked(int dialogId, int buttonId) override {
        if (dialogId != kMessageBox || buttonId != Quilo::Dialog::kYesButton) return;
        std::printf("%d: ok\n", updateCount);
        CloseDialog(kMessageBox);
        Shutdown();
    }

  private:
    // A widget leaves the widget tree by itself when it is destroyed.
    std::unique_ptr<Quilo::ButtonWidget> button_;
};

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    HelloApp app;
    // The command line as the system gave it (-play, -demofile=..., the game's own options).
    if (argc > 1) app.SetArguments({argv + 1, argv + argc});
    app.Init();  // settings, command line, window, display, sound
    app.Start(); // the main loop, until Shutdown
    return 0;
}
