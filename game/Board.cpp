/*
 * Runs the board's tick loop, drawing and input. Update first lets any held mouse release take
 * effect, then runs the current screen's logic. When the game is not paused, it advances every
 * timer and the play counters. It then marks presses as seen, empties the key queue and asks for a
 * repaint. Draw clears the area to black and paints the current screen. The mouse handlers only
 * set the left and right down flags, through a ReleaseHold, so that a click made and released
 * between two updates still reaches one screen update.
 */
#include "game/Board.h"

#include "game/FrontScreens.h"
#include "game/GameState.h"
#include "game/play/Play.h"

#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace {

// Click codes of the mouse handlers.
constexpr int kMiddleClick = 3;
// Codes 1 and 2 count as left; 3 (middle) and 0 count as neither.
constexpr bool IsLeftClick(int clickCode) {
    return clickCode > 0 && clickCode != kMiddleClick;
}
constexpr bool IsRightClick(int clickCode) {
    return clickCode < 0;
}

// Clearing pressSeen means any release before the end of the next Update is held, not applied.
void Press(bool& down, Board::ReleaseHold& hold) {
    down = true;
    hold = {false, false};
}

// Example: press and release both arrive between updates, so pressSeen is false and down stays
// true with the release held. The next Update runs the screen with down set and then sets
// pressSeen. The Update after that clears down.
void Release(bool& down, Board::ReleaseHold& hold) {
    if (down && !hold.pressSeen)
        hold.releaseHeld = true;
    else
        down = false;
}

// At the start of an update: a held release takes effect once an earlier update has
// seen its press.
void ApplyHeldRelease(bool& down, Board::ReleaseHold& hold) {
    // pressSeen is set only at the end of Update, so a release held during this tick waits one
    // more update.
    if (!hold.releaseHeld || !hold.pressSeen) return;
    down = false;
    hold.releaseHeld = false;
}

void DrawPicture(Quilo::Graphics& g, const std::unique_ptr<Quilo::MemoryImage>& picture, int32_t x,
                 int32_t y) {
    if (picture) g.DrawImage(*picture, x, y);
}

} // namespace

Board::Board(GameApp* owner) : app(owner) {}

Board::~Board() = default;

void Board::Update() {
    Widget::Update();
    ApplyHeldRelease(leftDown, leftHold);
    ApplyHeldRelease(rightDown, rightHold);
    switch (gameState.screen) {
    case Screen::Publisher:
        UpdatePublisherScreen(*this);
        break;
    case Screen::Title:
        UpdateTitleScreen(*this);
        break;
    case Screen::Options:
        UpdateOptionsScreen(*this);
        break;
    case Screen::Help:
        UpdateHelpScreen(*this);
        break;
    case Screen::Credits:
        UpdateCreditsScreen(*this);
        break;
    case Screen::Select:
        UpdateSelectScreen(*this);
        break;
    case Screen::Play:
        UpdatePlayScreen(*this);
        break;
    case Screen::EndGame:
        UpdateEndGameScreen(*this);
        break;
    case Screen::Quit:
        UpdateQuitScreen(*this);
        break;
    }
    // While paused, no timer and no play counter moves, so elapsed ticks measured across a pause
    // leave it out.
    if (!gameState.paused) {
        for (BoardTimer& timer : timers)
            ++timer.now;
        AdvancePlayCounters();
    }
    // This comes after the screen logic, so the press has been offered to one screen update before
    // a held release may clear it.
    leftHold.pressSeen = true;
    rightHold.pressSeen = true;
    typedKeys.clear();
    Invalidate();
}

void Board::Draw(Quilo::Graphics& g) {
    g.SetColor(Quilo::Color{0, 0, 0, 255});
    g.FillRect(Quilo::Rect{0, 0, width, height});
    // The new screen has not loaded its background yet.
    if (gameState.screenEntering) return;
    switch (gameState.screen) {
    case Screen::Publisher:
        DrawPicture(g, background, 0, 0);
        return;
    case Screen::Title:
        DrawPicture(g, background, 0, 0);
        DrawTitleOverlay(*this, g);
        break;
    case Screen::Help:
    case Screen::Credits:
    case Screen::EndGame:
        DrawPicture(g, background, 0, 0);
        break;
    case Screen::Options:
        DrawPicture(g, background, 0, 0);
        DrawOptionsOverlay(*this, g);
        break;
    case Screen::Select:
        DrawPicture(g, background, 0, 0);
        if (gameState.markerBlink) DrawPicture(g, ringImage, gameState.markerX, gameState.markerY);
        return;
    case Screen::Play:
        DrawPicture(g, background, 0, 0);
        PlayPass(*this, g);
        return;
    default:
        return;
    }
    // Only the screens that break out of the switch reach this line: title, options, help, credits
    // and end game. The others show no hover mark.
    if (gameState.hoverShown) DrawPicture(g, ovalImage, gameState.hoverX, gameState.hoverY);
}

void Board::KeyPressed(int key) {
    // Keys past the eighth in one tick are dropped.
    if (typedKeys.size() < kMaxTypedKeys) typedKeys.push_back(key);
}

void Board::MouseMoved(int px, int py) {
    mouseX = px;
    mouseY = py;
}

void Board::MouseDragged(int px, int py) {
    mouseX = px;
    mouseY = py;
}

void Board::MousePressed(int px, int py, int clickCode) {
    Widget::MousePressed(px, py, clickCode);
    if (IsLeftClick(clickCode))
        Press(leftDown, leftHold);
    else if (IsRightClick(clickCode))
        Press(rightDown, rightHold);
}

void Board::MouseReleased(int px, int py, int clickCode) {
    Widget::MouseReleased(px, py, clickCode);
    if (IsLeftClick(clickCode))
        Release(leftDown, leftHold);
    else if (IsRightClick(clickCode))
        Release(rightDown, rightHold);
}
