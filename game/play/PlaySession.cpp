/*
 * Runs a game app off-screen for scripted play. The constructor builds a GameApp with a music
 * interface that only records sound ids, and resets the global gameState to play the chosen level,
 * which the first tick starts. Each Tick applies that tick's pointer events to the board, then
 * runs one Update and one Draw into the target image.
 */
#include "game/play/PlaySession.h"

#include "game/Board.h"
#include "game/GameApp.h"
#include "game/GameState.h"

#include "audio/MusicInterface.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace {

constexpr int kLeftClick = 1;
constexpr int kRightClick = -1;

} // namespace

// Plays nothing; keeps the ids of the sounds started during the current tick.
class RecordingMusic : public Quilo::MusicInterface {
  public:
    void PlaySong(int id, int offset, bool noLoop) override {
        (void)offset;
        (void)noLoop;
        started.push_back(id);
    }
    // Cleared at the start of each Tick, so it holds only that tick's sounds.
    std::vector<int> started;
};

PlaySession::PlaySession(const PlaySessionOptions& options)
    : app_(std::make_unique<GameApp>()), frame_(std::make_unique<Quilo::MemoryImage>()),
      target_(options.frame ? options.frame : frame_.get()) {
    // The owned image is created even when options.frame is given; drawing then goes to the
    // caller's image.
    frame_->Create(kGameWidth, kGameHeight);
    auto music = std::make_unique<RecordingMusic>();
    // The raw pointer is kept before ownership moves to the app, which keeps the object alive as
    // long as app_ lives.
    music_ = music.get();
    app_->SetMusicInterface(std::move(music));

    // gameState is program-wide, so a session overwrites whatever state was there.
    gameState = GameState{};
    gameState.level = options.level;
    gameState.soundOn = true;
    if (options.harder) {
        gameState.countdownInterval = kHarderCountdownInterval;
        gameState.clockBonus = kHarderClockBonus;
    }
    // Play with screenEntering set lets the play screen's set-up start the level on the first
    // update.
    gameState.screen = Screen::Play;
    gameState.screenEntering = true;

    app_->OnLoadingFinished();
    if (options.loadData) app_->board->LoadPersistentPictures();
}

PlaySession::~PlaySession() = default;

Board& PlaySession::GetBoard() {
    return *app_->board;
}

bool PlaySession::Playing() const {
    return gameState.screen == Screen::Play;
}

const std::vector<int>& PlaySession::Sounds() const {
    return music_->started;
}

void PlaySession::Tick(std::span<const ScriptEvent> events) {
    Board& board = GetBoard();
    music_->started.clear();
    for (const ScriptEvent& event : events) {
        switch (event.kind) {
        case ScriptEvent::Kind::Move:
            pointerX_ = event.x;
            pointerY_ = event.y;
            board.MouseMoved(pointerX_, pointerY_);
            break;
        case ScriptEvent::Kind::LeftDown:
            // Presses use the last moved position, not a position of their own.
            board.MousePressed(pointerX_, pointerY_, kLeftClick);
            break;
        case ScriptEvent::Kind::LeftUp:
            board.MouseReleased(pointerX_, pointerY_, kLeftClick);
            break;
        case ScriptEvent::Kind::RightDown:
            board.MousePressed(pointerX_, pointerY_, kRightClick);
            break;
        case ScriptEvent::Kind::RightUp:
            board.MouseReleased(pointerX_, pointerY_, kRightClick);
            break;
        }
    }
    // Update runs after all the events, and Draw shows the state it left.
    board.Update();
    Quilo::Graphics g(*target_);
    board.Draw(g);
    ++nextTick_;
}
