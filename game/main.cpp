// The game's entry point: one GameApp, started up, run until it is closed, destroyed.
#include "game/GameApp.h"

int main() {
    GameApp app;
    app.Init();
    app.Start();
    return 0;
}
