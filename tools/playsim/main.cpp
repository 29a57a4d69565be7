// zubbos-playsim: plays one level headless and prints the play state after every tick.
//   zubbos-playsim --level N [--harder] [--script FILE] [--ticks T]
//                  [--png-at T1,T2,... --out DIR]
// Run from the folder holding Data/ to draw with the game's pictures and fonts.
#include "game/GameState.h"
#include "game/StateJson.h"
#include "game/play/PlaySession.h"

#include "graphics/ImageFile.h"
#include "graphics/MemoryImage.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <string_view>

namespace {

constexpr int32_t kDefaultTicks = 20000;
constexpr int32_t kMaxTicks = 100'000'000;

struct Arguments {
    int level = 1;
    bool harder = false;
    std::string script;
    int32_t ticks = kDefaultTicks;
    std::set<int32_t> pngTicks;
    std::string outDir;
};

int Usage(const std::string& problem) {
    std::cerr << "zubbos-playsim: " << problem << "\n"
              << "usage: zubbos-playsim --level N [--harder] [--script FILE] [--ticks T] "
                 "[--png-at T1,T2,... --out DIR]\n";
    return 2;
}

bool ParseInt(std::string_view text, int32_t low, int32_t high, int32_t& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= low &&
           value <= high;
}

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
    Quilo::ImageLib::Image picture;
    picture.width = frame.GetWidth();
    picture.height = frame.GetHeight();
    picture.bits.assign(pixels, pixels + size_t(picture.width) * size_t(picture.height));
    return Quilo::ImageLib::SavePng(path, picture);
}

// Returns an error text, empty on success.
std::string ParseArguments(int argc, char** argv, Arguments& args) {
    bool haveLevel = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--harder") {
            args.harder = true;
            continue;
        }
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
        } else if (option == "--out") {
            args.outDir = value;
        } else {
            return "unknown option " + std::string(option);
        }
    }
    if (!haveLevel) return "--level is required";
    if (!args.pngTicks.empty() && args.outDir.empty()) return "--png-at needs --out DIR";
    return {};
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (const std::string problem = ParseArguments(argc, argv, args); !problem.empty()) {
        return Usage(problem);
    }

    std::vector<ScriptEvent> events;
    if (!args.script.empty()) {
        std::ifstream file(args.script);
        if (!file) {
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
    RunPlayScript(session, events, args.ticks, [&](PlaySession& played) {
        const int32_t tick = played.NextTick() - 1;
        std::cout << PlayStateJson(tick, gameState, &played.Sounds()) << "\n";
        if (args.pngTicks.count(tick)) {
            const std::string path = args.outDir + "/tick" + std::to_string(tick) + ".png";
            if (!SaveFrame(path, played.Frame())) {
                std::cerr << "zubbos-playsim: cannot write " << path << "\n";
                pngFailed = true;
            }
        }
    });
    std::cout.flush();
    return pngFailed || !std::cout ? 1 : 0;
}
