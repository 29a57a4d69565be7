// zubbos-soak: records the demo the soak replays, and replays it for as long as asked.
// "record" plays the game from the title through all three levels with the level scripts'
// clicks, sent as window events through the platform queue, so the recorder stamps them
// exactly as it stamps a player's input. "play" replays that demo again and again in one
// process at top speed (a fake clock: no update ever waits), a new game object each time,
// so that a leak or a growing cache shows in the resident memory over the hour.
// After each playback, once the game object is gone, the allocator gives back what it
// only keeps for reuse (ASan's quarantine of freed blocks, free pages, glibc's trimmable
// heap): what stays resident then is the program's own, and the live heap is printed with it.
#include "game/GameApp.h"
#include "game/GameState.h"
#include "game/play/PlayScript.h"
#include "tests/support/FakeClockHolder.h"
#include "tests/support/ScriptedInput.h"

#include "framework/widgets/Widget.h"
#include "tools/common/ToolHelp.h"

#include <SDL2/SDL.h>

#include <malloc.h>

// From a sanitizer runtime when one is linked in (GCC ships no header for its allocator
// interface). Weak, so that each build links and finds out which allocator serves malloc:
// ASan's counts its live bytes, LeakSanitizer's alone keeps no such count (its figure
// leaves out every small block), and glibc's answers mallinfo2.
extern "C" int __asan_address_is_poisoned(const volatile void* address) __attribute__((weak));
extern "C" void __lsan_ignore_object(const void* object) __attribute__((weak));
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr Quilo::Tools::ToolInfo kTool = {
    "zubbos-soak",
    "usage: zubbos-soak record SCRIPTS_DIR OUT.dmo\n"
    "       zubbos-soak play [--no-sound] DEMO.dmo SECONDS",
    "Bench-only: the long-run memory soak of the game (bench/soak.sh runs it).\n"
    "\n"
    "  record SCRIPTS_DIR OUT.dmo  plays the title's start button and levels 1 to 3 with\n"
    "                              SCRIPTS_DIR/levelN.txt, recording the run into OUT.dmo\n"
    "  play DEMO.dmo SECONDS       replays DEMO.dmo at top speed until SECONDS have passed,\n"
    "                              printing one line per playback (number, updates, seconds,\n"
    "                              resident and live heap kB once the game is gone and the\n"
    "                              allocator gave back its free memory, how it ended); the\n"
    "                              last one is closed when the time is up. The live heap\n"
    "                              is \"-\" under LeakSanitizer alone, which does not count it\n"
    "  --no-sound                  play with no sound device: no songs are loaded and no\n"
    "                              real-time audio thread runs beside the game, so every\n"
    "                              playback allocates exactly alike\n"
    "\n"
    "Run it in the folder holding the game data (main.pak and Data/). Settings, caches and\n"
    "the one-copy lock go to a temporary folder of its own, in $TMPDIR (or /tmp).\n"
    "Exit status: 0 done, 1 a playback or recording did not reach the end screen, 2 bad usage.\n"
    "Example: zubbos-soak play bench/soak/three-levels.dmo 3600",
};

// The title's start button, in game coordinates.
constexpr SDL_Point kStartButton = {128, 713};
// After the end screen is reached, the window is closed this many updates later.
constexpr int kEndScreenUpdates = 50;
constexpr int kUpdateLimit = 200000;

SDL_Point SameInWindow(int x, int y) {
    return {x, y};
}

// Plays through the game once per update (after the board): the start button, then each
// level's script from the update its play screen is entered, then closes the window on
// the end screen. A playback runs in a window of the game's own size, so game and
// window coordinates are the same.
class ScriptedRun : public Quilo::Widget {
  public:
    ScriptedRun(Quilo::ZurerEzaBase& app, std::vector<std::vector<ScriptEvent>> scripts)
        : app_(app), scripts_(std::move(scripts)) {}

    void Update() override {
        Widget::Update();
        if (++updates_ > kUpdateLimit) app_.Shutdown();
        if (gameState.screen == Screen::EndGame && ++endUpdates_ == kEndScreenUpdates) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        if (!started_) {
            StartFromTitle();
            return;
        }
        if (gameState.screen != Screen::Play) {
            level_ = 0;
            return;
        }
        if (level_ == 0) {
            level_ = gameState.level;
            playTick_ = 0;
            next_ = 0;
        }
        if (level_ < 1 || size_t(level_) > scripts_.size()) return;
        const std::vector<ScriptEvent>& script = scripts_[size_t(level_ - 1)];
        for (; next_ < script.size() && script[next_].tick == playTick_; ++next_)
            Quilo::testing::PushScriptEvent(script[next_], pointer_, SameInWindow);
        ++playTick_;
    }

  private:
    void StartFromTitle() {
        if (buttonDown_) {
            Quilo::testing::PushButton(SDL_BUTTON_LEFT, false, kStartButton);
            started_ = true;
        } else if (gameState.screen == Screen::Title && !gameState.screenEntering) {
            Quilo::testing::PushMotion(kStartButton);
            Quilo::testing::PushButton(SDL_BUTTON_LEFT, true, kStartButton);
            buttonDown_ = true;
        }
    }

    Quilo::ZurerEzaBase& app_;
    std::vector<std::vector<ScriptEvent>> scripts_;
    bool started_ = false;
    bool buttonDown_ = false;
    int level_ = 0;
    size_t next_ = 0;
    int playTick_ = 0;
    int updates_ = 0;
    int endUpdates_ = 0;
    SDL_Point pointer_ = {0, 0};
};

using Deadline = std::chrono::steady_clock::time_point;

class SoakGame : public Quilo::testing::FakeClockHolder, public GameApp {
  public:
    // Recording when scripts are given, else playing; a playback is closed at the deadline.
    SoakGame(std::string demoPath, std::vector<std::vector<ScriptEvent>> scripts, Deadline deadline)
        : GameApp(clock), demoPath_(std::move(demoPath)), recording_(!scripts.empty()),
          deadline_(deadline), run_(*this, std::move(scripts)) {}
    ~SoakGame() override {
        if (recording_) GetWidgetManager().RemoveChild(&run_);
    }

    void ReadCommandLine() override {
        ApplyCommandLineOption(recording_ ? "-record" : "-play", "");
        ApplyCommandLineOption("-demofile", demoPath_);
    }
    void OnLoadingFinished() override {
        GameApp::OnLoadingFinished();
        if (recording_) GetWidgetManager().AddChild(&run_);
    }

    void OnUpdateDone() override {
        GameApp::OnUpdateDone();
        if (!recording_ && std::chrono::steady_clock::now() >= deadline_) Shutdown();
    }

    int Updates() const { return updateCount; }

  private:
    std::string demoPath_;
    bool recording_;
    Deadline deadline_;
    ScriptedRun run_;
};

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Kilobytes in live heap blocks, leaving out what the allocator keeps for reuse, as text;
// "-" when the allocator cannot tell.
std::string LiveHeapKilobytes() {
    if (__asan_address_is_poisoned && __sanitizer_get_current_allocated_bytes)
        return std::to_string(__sanitizer_get_current_allocated_bytes() / 1024);
    if (__lsan_ignore_object) return "-";
    const struct mallinfo2 info = mallinfo2();
    return std::to_string((info.uordblks + info.hblkhd) / 1024);
}

// Hands freed memory back to the system, so that between playbacks the resident memory is
// the live data and the allocator's bookkeeping. ASan otherwise keeps freed blocks in its
// quarantine and never unmaps free pages: the mix of sizes passing through the quarantine
// changes from level to level, so its footprint creeps up for a long time without any
// growth of live data.
void ReturnFreeMemory() {
    if (__sanitizer_purge_allocator)
        __sanitizer_purge_allocator();
    else
        malloc_trim(0);
}

// Settings, caches and the lock go to a folder of the soak's own, in $TMPDIR (or /tmp).
std::filesystem::path PrivateUserFolders() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/zubbos-soak-XXXXXX";
    const char* folder = mkdtemp(pattern.data());
    if (!folder) return {};
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        setenv(name, folder, 1);
    return folder;
}

bool LoadScripts(const std::string& folder, std::vector<std::vector<ScriptEvent>>& scripts) {
    for (int level = 1; level <= 3; ++level) {
        const std::string path = folder + "/level" + std::to_string(level) + ".txt";
        std::ifstream file(path);
        std::string error = "cannot read it";
        auto script = file ? ParsePlayScript(file, error) : std::nullopt;
        if (!script) {
            std::fprintf(stderr, "zubbos-soak: %s: %s\n", path.c_str(), error.c_str());
            return false;
        }
        scripts.push_back(std::move(*script));
    }
    return true;
}

enum class RunEnd { EndScreen, TimeUp, Lost };

// One run of the game: it reached the end screen, was closed at the deadline, or ended
// anywhere else (a playback out of step with its demo).
RunEnd RunOnce(const std::string& demo, std::vector<std::vector<ScriptEvent>> scripts,
               Deadline deadline, int& updates) {
    gameState = GameState{};
    auto game = std::make_unique<SoakGame>(demo, std::move(scripts), deadline);
    game->Init();
    game->Start();
    updates = game->Updates();
    game.reset();
    if (gameState.screen == Screen::EndGame) return RunEnd::EndScreen;
    return std::chrono::steady_clock::now() >= deadline ? RunEnd::TimeUp : RunEnd::Lost;
}

} // namespace

int main(int argc, char** argv) {
    if (const auto code = Quilo::Tools::AnswerHelpOrVersion(kTool, argc, argv)) return *code;
    if (const auto code = Quilo::Tools::RefuseUnknownOptions(kTool, argc, argv, {"--no-sound"}))
        return *code;
    std::vector<char*> arguments(argv, argv + argc);
    const bool noSound = std::erase_if(arguments, [](const char* argument) {
                             return std::string_view(argument) == "--no-sound";
                         }) > 0;
    argc = int(arguments.size());
    argv = arguments.data();
    const std::string command = argc > 1 ? argv[1] : "";
    const bool record = command == "record" && argc == 4;
    const bool play = command == "play" && argc == 4;
    if (!record && !play) return Quilo::Tools::UsageError(kTool, "expected record or play");
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // No such driver: the game then runs without sound, as on a machine with no device.
    setenv("SDL_AUDIODRIVER", noSound ? "none" : "dummy", 1);
    const std::filesystem::path userFolders = PrivateUserFolders();
    if (userFolders.empty()) {
        std::perror("zubbos-soak: temporary folder");
        return 1;
    }
    const std::string demo = std::filesystem::absolute(argv[record ? 3 : 2]).string();
    int status = 0;
    if (record) {
        std::vector<std::vector<ScriptEvent>> scripts;
        int updates = 0;
        if (!LoadScripts(argv[2], scripts)) {
            status = 1;
        } else if (RunOnce(demo, std::move(scripts), Deadline::max(), updates) !=
                   RunEnd::EndScreen) {
            std::fprintf(stderr, "zubbos-soak: the run did not reach the end screen\n");
            status = 1;
        } else {
            std::printf("recorded %d updates into %s\n", updates, demo.c_str());
        }
    } else {
        const long seconds = std::strtol(argv[3], nullptr, 10);
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::seconds(seconds);
        for (int run = 1; std::chrono::steady_clock::now() < end; ++run) {
            int updates = 0;
            const RunEnd ended = RunOnce(demo, {}, end, updates);
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ReturnFreeMemory();
            std::printf("run %d: %d updates, %.0f s, %ld kB resident, %s kB live heap, %s\n", run,
                        updates, elapsed, ResidentKilobytes(), LiveHeapKilobytes().c_str(),
                        ended == RunEnd::EndScreen ? "end screen"
                        : ended == RunEnd::TimeUp  ? "closed at the deadline"
                                                   : "LOST: ended before the end screen");
            std::fflush(stdout);
            if (ended == RunEnd::Lost) {
                status = 1;
                break;
            }
        }
    }
    std::filesystem::remove_all(userFolders);
    return status;
}
