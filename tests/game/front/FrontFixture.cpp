/*
 * A headless game harness. A recording music interface and a counting sound manager go into a
 * FrontApp before OnLoadingFinished builds the board, so everything the board and fonts ask for is
 * recorded. The app's picture loader returns small solid pictures coloured from their path, and a
 * sprite sheet coloured by cel. Tests queue pointer events with MoveTo, Press and Release; Step
 * feeds them to the board's mouse handlers in order, runs Update and draws into the frame when
 * asked or during play. TakeCalls, FreeAllSoundsCount and Pixel read back the results; the fixture
 * keeps raw pointers to the two recorders, which app_ owns.
 */
#include "FrontFixture.h"

#include "game/GameAssets.h"

#include "audio/MusicInterface.h"
#include "audio/SoundManager.h"
#include "graphics/DDImage.h"
#include "graphics/Graphics.h"

#include <functional>

namespace front {

namespace {

// The sheet is 24 by 9 cels of 32 pixels, 768 x 288 pixels in all, holding cels 0 to 215 in
// row-major order.
constexpr int kSheetColumns = 24;
constexpr int kSheetRows = 9;
constexpr int kCelSize = 32;
// Small enough to keep every tick cheap; the tests look at pixels near the top-left
// corner of each picture only.
constexpr int kPictureSize = 16;
// The splash's entry tick, its 501 ticks and the title's entry tick, with some to spare.
constexpr int kMaxTitleTicks = 510;

// Fills a width x height buffer with one colour and gives it to a new image.
std::unique_ptr<Quilo::DDImage> SolidPicture(uint32_t colour, int width, int height) {
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), colour);
    auto image = std::make_unique<Quilo::DDImage>();
    image->SetPixels(pixels.data(), width, height);
    return image;
}

// Paints each 32 x 32 cel in the CelColour of its row-major index. For example, pixel (70, 40) is
// in column 2, row 1, so it gets cel 1*24+2 = 26.
std::unique_ptr<Quilo::DDImage> SpriteSheet() {
    const int width = kSheetColumns * kCelSize;
    const int height = kSheetRows * kCelSize;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * width + x] = CelColour(y / kCelSize * kSheetColumns + x / kCelSize);
    auto image = std::make_unique<Quilo::DDImage>();
    image->SetPixels(pixels.data(), width, height);
    return image;
}

} // namespace

class LoggingMusic : public Quilo::MusicInterface {
  public:
    // Always reports success, so the game goes on as if every song had loaded.
    bool LoadSong(int id, const std::string& fileName) override {
        calls.push_back("load " + std::to_string(id) + " " + fileName);
        return true;
    }
    // Logs "play" for a one-shot song and "loop" for a looping one, adding " from <offset>" only
    // for a nonzero offset. For example, PlaySong(18, 0, true) logs "play 18".
    void PlaySong(int id, int offset, bool noLoop) override {
        std::string call = (noLoop ? "play " : "loop ") + std::to_string(id);
        if (offset != 0) call += " from " + std::to_string(offset);
        calls.push_back(call);
    }
    void StopSong(int id) override { calls.push_back("stop " + std::to_string(id)); }
    void StopAllSongs() override { calls.push_back("stopall"); }
    void UnloadAllSongs() override { calls.push_back("unloadall"); }
    void PauseAllSongs() override { calls.push_back("pauseall"); }
    void ResumeAllSongs() override { calls.push_back("resumeall"); }
    // The volume is truncated to an int, so 0.5 logs "volume 0".
    void SetVolume(double volume) override {
        calls.push_back("volume " + std::to_string(int(volume)));
    }

    CallLog calls;
};

// Loads and plays nothing. It only counts FreeAllSounds calls and reports the deviceOpen flag as
// its initialised state.
class CountingSounds : public Quilo::SoundManager {
  public:
    bool Initialized() override { return deviceOpen; }
    // Every load returns -1 or false, so no sound ever becomes available.
    int LoadSound(const std::string&) override { return -1; }
    bool LoadSound(unsigned int, const std::string&) override { return false; }
    void FreeSound(unsigned int) override {}
    void SetVolume(double) override {}
    bool SetSoundVolume(unsigned int, double) override { return false; }
    bool SetSoundPan(unsigned int, int) override { return false; }
    Quilo::SoundInstance* NewPlayback(unsigned int) override { return nullptr; }
    void FreeAllSounds() override { ++freeAllCount; }
    void FreeAllPlaybacks() override {}
    double ReadMixerVolume() override { return 1.0; }
    void WriteMixerVolume(double) override {}
    void Flush() override {}
    void AttachToWindow(void*) override {}
    void StopAllSounds() override {}
    int FindFreeSoundId() override { return -1; }
    int CountSounds() override { return 0; }

    int freeAllCount = 0;
    bool deviceOpen = true;
};

// Opaque, with red bit 0x80 always set and the low 23 bits taken from the path's std::hash. The
// exact value depends on the library's hash, so tests compare against this function rather than
// against fixed numbers.
uint32_t PictureColour(const std::string& path) {
    // Red at least 0x80 keeps picture colours apart from the sprite cels and from black.
    return 0xFF800000u | (uint32_t(std::hash<std::string>{}(path)) & 0x7FFFFFu);
}

// Opaque, green 0xA0, with the cel number in the low byte. For example, cel 140 gives 0xFF00A08C.
// The 216 cels all fit in that byte, and the red byte stays 0, so no cel matches a picture colour.
uint32_t CelColour(int cel) {
    return 0xFF00A000u | uint32_t(cel);
}

std::unique_ptr<Quilo::DDImage> FrontApp::LoadImage(const std::string& path, bool commitBits) {
    (void)commitBits;
    // Every request is recorded, even one that then fails, so tests can check the last picture
    // asked for.
    loadedPictures.push_back(path);
    if (picturesMissing) return nullptr;
    // The fifth persistent picture gets the sprite sheet; every other path gets a 16 x 16 solid
    // picture.
    if (path == kPersistentPictures[4].path) return SpriteSheet();
    return SolidPicture(PictureColour(path), kPictureSize, kPictureSize);
}

void FrontApp::ChangeDisplayMode(bool windowed, bool hardware3D, bool force) {
    // Records only windowed and force, then forwards the call so the real mode handling still
    // runs.
    modeRequests.push_back({windowed, force});
    GameApp::ChangeDisplayMode(windowed, hardware3D, force);
}

FrontFixture::FrontFixture() : app_(std::make_unique<FrontApp>()) {
    gameState = GameState{};
    // The recorders are installed before OnLoadingFinished, so the board and fonts it creates
    // already use them.
    auto music = std::make_unique<LoggingMusic>();
    // The raw pointer is taken before ownership moves into app_, and stays valid while app_ holds
    // the interface.
    music_ = music.get();
    app_->SetMusicInterface(std::move(music));
    auto sounds = std::make_unique<CountingSounds>();
    sounds_ = sounds.get();
    app_->SetSoundManager(std::move(sounds));
    app_->OnLoadingFinished();
    frame_.Create(kGameWidth, kGameHeight);
    // Only what the board asks for from here on (the fonts may have asked for pictures).
    TakeCalls();
    app_->loadedPictures.clear();
}

FrontFixture::~FrontFixture() = default;

void FrontFixture::Run(int ticks) {
    // Only the last tick is drawn outside play, so Pixel shows the state after the final Update.
    for (int i = 0; i < ticks; ++i)
        Step(i == ticks - 1);
}

// done is checked before each tick, so this stops as soon as the condition holds. The frame is
// redrawn once at the end whatever happened, and done is checked again for the result.
bool FrontFixture::RunUntil(const std::function<bool()>& done, int maxTicks) {
    for (int tick = 0; tick < maxTicks && !done(); ++tick)
        Step(false);
    Redraw();
    return done();
}

void FrontFixture::Step(bool draw) {
    Board& board = GetBoard();
    // Events are applied in queue order before Update. A press or release uses the position of the
    // latest move, which is why Press queues a move first.
    for (const PointerEvent& event : pending_) {
        switch (event.kind) {
        case PointerEvent::Kind::Move:
            pointerX_ = event.x;
            pointerY_ = event.y;
            board.MouseMoved(pointerX_, pointerY_);
            break;
        case PointerEvent::Kind::Press:
            board.MousePressed(pointerX_, pointerY_, event.clickCode);
            break;
        case PointerEvent::Kind::Release:
            board.MouseReleased(pointerX_, pointerY_, event.clickCode);
            break;
        }
    }
    // Cleared after dispatch, so each event reaches the board once.
    pending_.clear();
    board.Update();
    // Outside play drawing changes no state, so only the frames looked at are drawn.
    if (draw || gameState.screen == Screen::Play) Redraw();
}

void FrontFixture::Redraw() {
    Quilo::Graphics g(frame_);
    GetBoard().Draw(g);
}

void FrontFixture::ReachTitle() {
    // Stops at the first tick where the title is the screen and its entry step has run.
    const bool reached =
        RunUntil([] { return gameState.screen == Screen::Title && !gameState.screenEntering; },
                 kMaxTitleTicks);
    EXPECT_TRUE(reached) << "the title never came";
}

void FrontFixture::Enter(Screen screen) {
    SwitchScreen(screen);
    Run();
}

void FrontFixture::MoveTo(int x, int y) {
    pending_.push_back({PointerEvent::Kind::Move, x, y, 0});
}

void FrontFixture::Press(int x, int y, int clickCode) {
    MoveTo(x, y);
    // The press carries no coordinates; Step gives it the position of the move queued just before.
    pending_.push_back({PointerEvent::Kind::Press, 0, 0, clickCode});
}

void FrontFixture::Release(int clickCode) {
    pending_.push_back({PointerEvent::Kind::Release, 0, 0, clickCode});
}

CallLog FrontFixture::Click(int x, int y) {
    // Earlier calls are discarded first, so the result holds only what the click's tick did. The
    // release is queued for the next tick, so the button is still down when the calls are taken.
    TakeCalls();
    Press(x, y);
    Run();
    Release();
    return TakeCalls();
}

CallLog FrontFixture::TakeCalls() {
    CallLog calls;
    // Swapping hands the log over and leaves the recorder empty for the next take.
    calls.swap(music_->calls);
    return calls;
}

int FrontFixture::FreeAllSoundsCount() const {
    return sounds_->freeAllCount;
}

void FrontFixture::SetSoundDeviceOpen(bool open) {
    sounds_->deviceOpen = open;
}

uint32_t FrontFixture::Pixel(int x, int y) {
    // Row-major index into the game-sized frame; for example, (2, 1) is element kGameWidth + 2. x
    // and y must lie inside the frame.
    return frame_.GetPixels()[size_t(y) * size_t(kGameWidth) + size_t(x)];
}

void FrontFixture::WipeFrame() {
    Quilo::Graphics g(frame_);
    g.SetColor(Quilo::Color{255, 255, 255, 255});
    g.FillRect(Quilo::Rect{0, 0, kGameWidth, kGameHeight});
}

} // namespace front
