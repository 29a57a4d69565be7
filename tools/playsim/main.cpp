// zubbos-playsim: plays one level headless and prints the play state after every tick.
// The game data is found as the game finds it: in the working folder, else in the built
// or installed data folder.
#include "game/GameState.h"
#include "game/StateJson.h"
#include "game/play/PlaySession.h"

#include "graphics/ImageFile.h"
#include "graphics/MemoryImage.h"
#include "platform/RegularFile.h"

#include "framework/app/DataFolder.h"
#include "platform/ProgramFolder.h"
#include "tools/common/ToolHelp.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// At 100 ticks a second, this default plays 200 seconds.
constexpr int32_t kDefaultTicks = 20000;
// Upper bound for --ticks and for every --png-at tick; ParseInt rejects larger values.
constexpr int32_t kMaxTicks = 100'000'000;

// Holds the parsed command line, with defaults for options not given. pngTicks is a set, so a tick
// given twice is kept once and ticks are visited in ascending order.
struct Arguments {
    int level = 1;
    bool harder = false;
    std::string script;
    int32_t ticks = kDefaultTicks;
    std::set<int32_t> pngTicks;
    std::string outDir;
};

constexpr Quilo::Tools::ToolInfo kTool = {
    "zubbos-playsim",
    "usage: zubbos-playsim --level N [--harder] [--script FILE] [--ticks T]\n"
    "                      [--png-at T1,T2,... --out DIR]",
    "Plays one level of the game headless, on the game's own rules and pictures, and\n"
    "prints the play state after every tick as one JSON line (tick, screen, phase,\n"
    "countdown, creatures, ...). Used to prove level scripts and to catch regressions.\n"
    "\n"
    "  --level N         the level, 1 to 3 (required)\n"
    "  --harder          the harder difficulty\n"
    "  --script FILE     pointer events to play, one per line:\n"
    "                      TICK move X Y | TICK ldown | TICK lup | TICK rdown | TICK rup\n"
    "                    TICK counts from 0; X, Y are game pixels (1024 x 768); blank lines\n"
    "                    and lines starting with # are skipped; a bad line fails the run\n"
    "  --ticks T         how many ticks to play (default 20000, at 100 ticks a second)\n"
    "  --png-at T1,...   also write the frame drawn at these ticks as DIR/tickT.png;\n"
    "                    ticks at or beyond --ticks are never reached and are skipped\n"
    "  --out DIR         the folder for those pictures; it must already exist\n"
    "\n"
    "The game data (main.pak or Data/) is taken from the working folder, else from the\n"
    "built or installed data folder; without it the run fails.\n"
    "Exit status: 0 done, 1 the script, data or a picture failed, 2 bad usage.\n"
    "Example: zubbos-playsim --level 1 --script tests/game/scripts/level1.txt \\\n"
    "             --png-at 500 --out /tmp\n"};

int Usage(const std::string& problem) {
    return Quilo::Tools::UsageError(kTool, problem);
}

bool ParseInt(std::string_view text, int32_t low, int32_t high, int32_t& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= low &&
           value <= high;
}

// Splits on commas and adds each tick, e.g. 0,50,100 adds 0, 50 and 100. An empty piece, as in ,5
// or 5,,6, fails, while a single trailing comma ends the loop, so 5, gives just 5. The ticks are
// added to any from an earlier --png-at.
bool ParseTickList(std::string_view text, std::set<int32_t>& ticks) {
    while (!text.empty()) {
        const size_t comma = text.find(',');
        int32_t tick = 0;
        if (!ParseInt(text.substr(0, comma), 0, kMaxTicks, tick)) return false;
        ticks.insert(tick);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return !ticks.empty();
}

bool SaveFrame(const std::string& path, Quilo::MemoryImage& frame) {
    const uint32_t* pixels = frame.GetPixels();
    if (!pixels) return false;
    Quilo::ImageLib::LoadedImage picture;
    picture.width = frame.GetWidth();
    picture.height = frame.GetHeight();
    // The size is multiplied in size_t so that a large frame cannot overflow int.
    picture.bits.assign(pixels, pixels + size_t(picture.width) * size_t(picture.height));
    return Quilo::ImageLib::SavePng(path, picture);
}

// Returns an error text, empty on success.
std::string ParseArguments(int argc, char** argv, Arguments& args) {
    // Only --harder takes no value; every other option consumes the next word, even one starting
    // with --. A later --level, --ticks, --script or --out replaces an earlier one.
    bool haveLevel = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--harder") {
            args.harder = true;
            continue;
        }
        if (option != "--level" && option != "--script" && option != "--ticks" &&
            option != "--png-at" && option != "--out")
            return "unknown option " + std::string(option);
        if (i + 1 >= argc) return "missing value after " + std::string(option);
        const std::string_view value = argv[++i];
        int32_t number = 0;
        if (option == "--level") {
            if (!ParseInt(value, 1, 3, number)) return "--level must be 1, 2 or 3";
            args.level = number;
            haveLevel = true;
        } else if (option == "--script") {
            args.script = value;
        } else if (option == "--ticks") {
            if (!ParseInt(value, 0, kMaxTicks, number)) return "--ticks must be 0 to 100000000";
            args.ticks = number;
        } else if (option == "--png-at") {
            if (!ParseTickList(value, args.pngTicks)) return "--png-at needs ticks like 0,50,100";
        } else {
            args.outDir = value;
        }
    }
    if (!haveLevel) return "--level is required";
    // This is checked after the loop, so --out may come before or after --png-at.
    if (!args.pngTicks.empty() && args.outDir.empty()) return "--png-at needs --out DIR";
    std::error_code error;
    // An error while checking the folder counts the same as the folder not existing.
    if (!args.outDir.empty() && !std::filesystem::is_directory(args.outDir, error))
        return "--out " + args.outDir + " is not an existing folder";
    return {};
}

// Makes the paths the user gave absolute, so that they still hold after changing to the
// data folder.
void AnchorPaths(Arguments& args) {
    std::error_code error;
    if (!args.script.empty()) args.script = std::filesystem::absolute(args.script, error).string();
    if (!args.outDir.empty()) args.outDir = std::filesystem::absolute(args.outDir, error).string();
}

// Changes to the folder holding the game data, as the game does when started elsewhere.
bool GoToGameData() {
    // EnterDataFolder is given the program folder and the data folder fixed at build time, and it
    // returns empty text on success, else the reason.
    const std::string error =
        Quilo::EnterDataFolder({Quilo::ProgramFolder(), ZUBBOS_BUILT_DATA_DIR});
    if (!error.empty()) std::cerr << "zubbos-playsim: " << error << "\n";
    return error.empty();
}

} // namespace

int main(int argc, char** argv) {
    // Help and version are answered before parsing, so --help works without --level;
    // ParseArguments refuses unknown options itself.
    if (const std::optional<int> status = Quilo::Tools::AnswerHelpOrVersion(kTool, argc, argv))
        return *status;
    Arguments args;
    if (const std::string problem = ParseArguments(argc, argv, args); !problem.empty()) {
        return Usage(problem);
    }
    // These ticks only draw a warning, not a refusal, because the callback never reaches them.
    for (const int32_t tick : args.pngTicks)
        if (tick >= args.ticks)
            std::cerr << "zubbos-playsim: --png-at " << tick << " is at or beyond --ticks "
                      << args.ticks << " and is skipped\n";
    // This must run before GoToGameData, which changes the working folder that relative paths are
    // resolved against.
    AnchorPaths(args);
    if (!GoToGameData()) return 1;

    std::vector<ScriptEvent> events;
    if (!args.script.empty()) {
        // The whole script is read into memory first, so ParsePlayScript can work on a stream.
        std::FILE* script = Quilo::OpenRegularFile(args.script);
        std::stringstream file;
        if (script) {
            char chunk[4096];
            for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, script)) > 0;)
                file.write(chunk, std::streamsize(got));
            std::fclose(script);
        }
        if (!script) {
            std::cerr << "zubbos-playsim: cannot read " << args.script << "\n";
            return 1;
        }
        std::string error;
        auto parsed = ParsePlayScript(file, error);
        if (!parsed) {
            std::cerr << "zubbos-playsim: " << args.script << ": " << error << "\n";
            return 1;
        }
        events = std::move(*parsed);
    }

    PlaySession session(PlaySessionOptions{args.level, args.harder, true});
    bool pngFailed = false;
    // The callback runs after each played tick. NextTick has by then moved past that tick, so
    // minus one gives the tick just played, counting from 0.
    RunPlayScript(session, events, args.ticks, [&](PlaySession& played) {
        const int32_t tick = played.NextTick() - 1;
        std::cout << PlayStateJson(tick, gameState, &played.Sounds()) << "\n";
        // Frames are written only at the requested ticks; a failed write is reported and
        // remembered, but the run goes on.
        if (args.pngTicks.count(tick)) {
            const std::string path = args.outDir + "/tick" + std::to_string(tick) + ".png";
            if (!SaveFrame(path, played.Frame())) {
                std::cerr << "zubbos-playsim: cannot write " << path << "\n";
                pngFailed = true;
            }
        }
    });
    // Flushing before testing cout lets a late write error, such as a closed pipe, show in its
    // state and turn the exit status to 1.
    std::cout.flush();
    return pngFailed || !std::cout ? 1 : 0;
}
