// The game's entry point: one GameApp, started up, run until it is closed, destroyed.
#include "framework/crash/CrashReporter.h"
#include "framework/crash/CrashWindow.h"
#include "game/GameApp.h"
#include "game/GameAssets.h"

#include "platform/ProgramArguments.h"
#include "platform/ProgramFolder.h"
#include "platform/VideoSession.h"

int main(int argc, char** argv) {
    // First, so that a crash anywhere, start-up included, leaves its report.
    Quilo::InstallCrashReporter();
    // A crashed run starts the program again only to show its report, in the game's own
    // font where the system lacks the window's faces.
    if (const int code = Quilo::ShowCrashWindowIfAsked(argc, argv, kSmallFontPath); code >= 0)
        return code;
    // Outlives the game, so that the display and the graphics driver's threads are closed
    // before main returns.
    const Quilo::VideoSession video;
    GameApp app;
    // Taken as the system passed them: a value may hold "=", quotes or blanks.
    app.SetArguments(Quilo::ProgramArguments(argc, argv));
    // Started from another folder, the game looks for its data beside the program, then
    // where an install put it (relative to the program, so a moved install still works),
    // then in the tree it was built in.
    const std::string programFolder = Quilo::ProgramFolder(argc > 0 ? argv[0] : nullptr);
    app.dataFolders = {programFolder,
                       programFolder.empty() ? "" : programFolder + "/" ZUBBOS_DATA_FROM_PROGRAM,
                       ZUBBOS_INSTALLED_DATA_DIR, ZUBBOS_BUILT_DATA_DIR};
    app.Init();
    app.Start();
    return app.ExitStatus();
}
