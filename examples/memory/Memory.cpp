// Memory: a small card game on the framework. A title page with a Play button, then twelve
// cards face down: turn two at a time; a pair stays open and chimes, any other two turn
// back after 0.6 seconds. Finding all six pairs opens a "You won" box whose OK ends the
// game; "Give up" asks first. Every turn is printed with its update count, so that the
// playback of a recorded demo ("memory -play -demofile=win.dmo") can be checked against
// the recording.
//
// Its pictures, font and sound are read from main.pak beside the program, made at build
// time by memory-art (MakeArt.cpp).
#include <zubbos/audio/SoundManager.h>
#include <zubbos/framework/app/ZurerEzaBase.h>
#include <zubbos/framework/dialogs/Dialog.h>
#include <zubbos/framework/widgets/ButtonWidget.h>
#include <zubbos/framework/widgets/WidgetManager.h>
#include <zubbos/graphics/DDImage.h>
#include <zubbos/graphics/Graphics.h>
#include <zubbos/graphics/ImageFont.h>
#include <zubbos/platform/ProgramFolder.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace {

using namespace Quilo;

constexpr int kWidth = 480;
constexpr int kHeight = 400;
constexpr int kColumns = 4;
constexpr int kCards = 12;
constexpr int kCard = 80;
constexpr int kGap = 16;
constexpr int kGridX = (kWidth - kColumns * kCard - (kColumns - 1) * kGap) / 2;
constexpr int kGridY = 72;
constexpr int kTurnBackTicks = 60; // updates, 100 a second

enum : int { kPlayButton = 1, kGiveUpButton = 2 };
enum : int { kWonBox = 1, kGiveUpBox = 2 };

// The same deal every run (a demo replays the clicks, not the cards): a fixed seed and a
// generator of our own, so that every standard library deals alike.
std::array<int, kCards> Deal() {
    std::array<int, kCards> faces{};
    for (int i = 0; i < kCards; ++i)
        faces[size_t(i)] = i / 2;
    uint32_t state = 2026;
    for (int i = kCards - 1; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        std::swap(faces[size_t(i)], faces[size_t((state >> 16) % uint32_t(i + 1))]);
    }
    return faces;
}

class MemoryApp;

// The table covering the window: the title page, then the cards and the score.
class Table : public Widget {
  public:
    explicit Table(MemoryApp& app) : app_(app) {}
    void StartGame();
    void Update() override;
    void Draw(Graphics& g) override;
    void MousePressed(int px, int py, int button, int clickCount) override;
    using Widget::MousePressed;

  private:
    void TurnCard(int card);

    MemoryApp& app_;
    bool playing_ = false;
    std::array<int, kCards> faces_ = Deal();
    std::array<bool, kCards> open_{};
    int first_ = -1;  // the card turned first in this move
    int second_ = -1; // the second, while the two wait to turn back
    int turnBackIn_ = 0;
    int moves_ = 0;
    int pairs_ = 0;
};

class MemoryApp : public ZurerEzaBase {
  public:
    MemoryApp() {
        productName = "Memory";
        productVersion = "1.0";
        title = "Memory";
        registryKey = "Examples\\Memory";
        width = kWidth;
        height = kHeight;
        // main.pak is made beside the program: run there, wherever we were started
        // (-changedir=FOLDER still says otherwise).
        changeDirTarget = ProgramFolder();
    }

    void OnLoadingFinished() override {
        cards = LoadImage("Data/Gfx/Cards");
        if (cards) cards->SetCelGrid(1, 7);
        font = std::make_unique<ImageFont>(this, "Data/fonts/Pixel.txt");
        bigFont = std::make_unique<ImageFont>(*font);
        bigFont->SetScale(3.0);
        if (!cards || !font->IsLoaded()) {
            ShowError(std::string("Cannot read ") + (cards ? "the font" : "the cards") +
                      " from main.pak: build the memory-data target");
            Shutdown();
            return;
        }
        if (GetSoundManager()) pairSound = GetSoundManager()->LoadSound("Data/Sfx/Pair");

        table_ = std::make_unique<Table>(*this);
        table_->Resize(0, 0, width, height);
        GetWidgetManager().AddChild(table_.get());
        play_ = MakeButton(kPlayButton, "Play", 180, 300);
        giveUp_ = MakeButton(kGiveUpButton, "Give up", 180, 352);
        giveUp_->SetVisible(false);
    }

    void Clicked(int id) override {
        if (id == kPlayButton) {
            std::printf("%d: play\n", updateCount);
            play_->SetVisible(false);
            giveUp_->SetVisible(true);
            table_->StartGame();
        } else if (id == kGiveUpButton) {
            Ask(kGiveUpBox, "Give up?", "The cards stay where they are if you go on.",
                DialogButtons::YesNo);
        }
    }

    void DialogClicked(int dialogId, int buttonId) override {
        CloseDialog(dialogId);
        std::printf("%d: box %d answered %s\n", updateCount, dialogId,
                    buttonId == Dialog::kYesButton ? "yes" : "no");
        if (dialogId == kWonBox || buttonId == Dialog::kYesButton) Shutdown();
    }

    void Won(int moves) {
        std::printf("%d: won in %d moves\n", updateCount, moves);
        Ask(kWonBox, "You won!", "All six pairs in " + std::to_string(moves) + " moves.",
            DialogButtons::Footer);
    }

    std::unique_ptr<DDImage> cards;
    std::unique_ptr<ImageFont> font;
    std::unique_ptr<ImageFont> bigFont;
    int pairSound = -1;

  private:
    std::unique_ptr<ButtonWidget> MakeButton(int id, const std::string& label, int x, int y) {
        auto button = std::make_unique<ButtonWidget>(id, this);
        button->label = label;
        button->SetFont(*font);
        button->Resize(x, y, 120, 36);
        GetWidgetManager().AddChild(button.get());
        return button;
    }

    // A modal box in our own font; the registry owns it until it is closed.
    void Ask(int id, const std::string& header, const std::string& text, DialogButtons buttons) {
        // The footer is the one button's label; with YES and NO it would be a stray line.
        const std::string footer = buttons == DialogButtons::Footer ? "OK" : "";
        auto box = std::make_unique<Dialog>(id, true, header, text, footer, buttons);
        box->UseTitleFont(*font);
        box->UseBodyFont(*font);
        box->UseButtonFont(*font);
        AttachDialog(std::move(box));
    }

    // Widgets leave the widget tree by themselves when they are destroyed.
    std::unique_ptr<Table> table_;
    std::unique_ptr<ButtonWidget> play_;
    std::unique_ptr<ButtonWidget> giveUp_;
};

void Table::StartGame() {
    playing_ = true;
    Invalidate();
}

void Table::Update() {
    // A wrong pair stays in view for a moment, then both turn back.
    if (second_ >= 0 && --turnBackIn_ == 0) {
        open_[size_t(first_)] = open_[size_t(second_)] = false;
        first_ = second_ = -1;
        Invalidate();
    }
}

void Table::MousePressed(int px, int py, int button, int clickCount) {
    (void)clickCount;
    if (!playing_ || button != 0 || second_ >= 0) return;
    const int column = (px - kGridX) / (kCard + kGap);
    const int row = (py - kGridY) / (kCard + kGap);
    if (px < kGridX || py < kGridY || column >= kColumns || row >= kCards / kColumns) return;
    if ((px - kGridX) % (kCard + kGap) >= kCard || (py - kGridY) % (kCard + kGap) >= kCard) return;
    TurnCard(row * kColumns + column);
}

void Table::TurnCard(int card) {
    if (open_[size_t(card)]) return;
    open_[size_t(card)] = true;
    Invalidate();
    std::printf("%d: card %d shows %d\n", app_.updateCount, card, faces_[size_t(card)]);
    if (first_ < 0) {
        first_ = card;
        return;
    }
    ++moves_;
    if (faces_[size_t(first_)] == faces_[size_t(card)]) {
        first_ = -1;
        app_.PlayEffect(app_.pairSound);
        if (++pairs_ == kCards / 2) app_.Won(moves_);
    } else {
        second_ = card;
        turnBackIn_ = kTurnBackTicks;
    }
}

void Table::Draw(Graphics& g) {
    g.SetColor(Color{24, 80, 48, 255});
    g.FillRect(0, 0, width, height);
    g.SetColor(Color{255, 240, 200, 255});
    if (!playing_) {
        g.SetFont(app_.bigFont.get());
        WriteCentred(g, 120, "MEMORY");
        g.SetFont(app_.font.get());
        WriteCentred(g, 180, "Find the six pairs.");
        WriteCentred(g, 210, "Turn two cards at a time.");
        return;
    }
    g.SetFont(app_.font.get());
    g.DrawString("Moves: " + std::to_string(moves_), kGridX, 40);
    g.DrawString("Pairs: " + std::to_string(pairs_) + "/6", kWidth - kGridX - 120, 40);
    for (int card = 0; card < kCards; ++card) {
        const int cardX = kGridX + card % kColumns * (kCard + kGap);
        const int cardY = kGridY + card / kColumns * (kCard + kGap);
        g.DrawCel(*app_.cards, cardX, cardY, open_[size_t(card)] ? 1 + faces_[size_t(card)] : 0);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    MemoryApp app;
    if (argc > 1) app.SetArguments({argv + 1, argv + argc});
    app.Init();
    app.Start();
    return 0;
}
