// zubbos-sndtool: the sound effect readers and the music player from the command line.
//   decode FILE OUT.wav             loads FILE as the sound manager does (extension
//                                   optional) and writes its samples as a plain WAVE file
//   play FILE [--loop-seconds N]    plays FILE as a song on the audio output, once, or
//                                   looping for N seconds; returns when done
//   stats FILE...                   decodes each FILE as the game does and prints its
//                                   levels (peaks, loudness, DC, tail, repeats) as a table
// Exit status: 0 done, 1 the sound could not be loaded, played or written, 2 bad usage.
#include "SoundFileStats.h"
#include "audio/BassMusicInterface.h"
#include "audio/SoundLoader.h"
#include "audio/WaveFile.h"
#include "files/AtomicFile.h"
#include "platform/AudioMixer.h"
#include "tools/common/ToolHelp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Name, usage and help text that the shared tool helpers print for help, version and usage errors.
constexpr Quilo::Tools::ToolInfo kTool = {
    "zubbos-sndtool",
    "usage: zubbos-sndtool decode FILE OUT.wav\n"
    "       zubbos-sndtool play FILE [--loop-seconds N]\n"
    "       zubbos-sndtool stats FILE...",
    "Runs the game's sound readers and music player from the command line.\n"
    "\n"
    "  decode FILE OUT.wav          loads FILE (WAVE, AU, Ogg Vorbis or MP3; extension\n"
    "                               optional) as the sound manager does and writes its\n"
    "                               samples as a plain WAVE file\n"
    "  play FILE                    plays FILE as a song (a module, Ogg or MP3) once\n"
    "  --loop-seconds N             ... or looping for N seconds (at most a day)\n"
    "  stats FILE...                one line per file: length, sample and true peak,\n"
    "                               integrated and loudest 400 ms loudness (BS.1770), DC\n"
    "                               offset, peak of the last 5 ms, samples at full scale,\n"
    "                               share of energy in 1-4 kHz, and for sounds of 20 s or\n"
    "                               more (tunes, measured as loops) the share of 2 s\n"
    "                               windows that repeat almost exactly elsewhere\n"
    "\n"
    "Exit status: 0 done, 1 the sound could not be loaded, played or written, 2 bad usage.\n"
    "Example: zubbos-sndtool play Data/Sfx/Title.ogg --loop-seconds 10\n"};

int Usage() {
    // Passes on whatever status UsageError chooses, with no extra message.
    return Quilo::Tools::UsageError(kTool, "");
}

int Decode(const std::string& file, const std::string& out) {
    // Loads under the name soundmeter::SoundName gives for the path; an empty result means no
    // reader accepted it.
    const auto sound = Quilo::LoadSoundFile(soundmeter::SoundName(file), "");
    if (!sound) {
        std::fprintf(stderr, "%s: not a sound the readers can load\n", file.c_str());
        return 1;
    }
    const auto bytes = Quilo::MakeWaveFile(*sound);
    Quilo::AtomicFile target(out);
    // Checked left to right: fwrite runs only once the WAVE bytes exist and the stream is open,
    // and Commit only after a full write; any failure returns 1.
    if (!bytes || !target.Stream() ||
        std::fwrite(bytes->data(), 1, bytes->size(), target.Stream()) != bytes->size() ||
        !target.Commit()) {
        std::fprintf(stderr, "%s: cannot write\n", out.c_str());
        return 1;
    }
    // The summary is printed only after a successful commit.
    std::printf("%s: %d channel(s), %d Hz, %d bits, %zu frames\n", file.c_str(),
                sound->format.channels, sound->format.sampleRate, sound->format.bitsPerSample,
                sound->FrameCount());
    return 0;
}

int Stats(const std::vector<std::string>& files) {
    // The header is printed even if every file then fails.
    std::puts(soundmeter::StatsHeader().c_str());
    int status = 0;
    for (const std::string& file : files) {
        const auto measured = soundmeter::MeasureSoundFile(file);
        if (!measured) {
            std::fprintf(stderr, "%s: not a sound the readers can load\n", file.c_str());
            // A failed file sets exit status 1, but the remaining files are still measured.
            status = 1;
            continue;
        }
        // Keeps the part after the last '/'; without a slash rfind gives npos, npos + 1 wraps to
        // 0, and the whole path is used.
        const std::string name = file.substr(file.rfind('/') + 1);
        std::puts(soundmeter::StatsRow(name, measured->stats, measured->fullScaleSamples).c_str());
    }
    return status;
}

int Play(const std::string& file, double loopSeconds) {
    auto mixer = Quilo::AudioMixer::AcquireShared();
    if (!mixer) {
        std::fprintf(stderr, "no audio output\n");
        return 1;
    }
    Quilo::BassMusicInterface music(mixer);
    // Slot 1 holds the song for every later call.
    if (!music.LoadSong(1, file)) {
        std::fprintf(stderr, "%s: not a song the player can load\n", file.c_str());
        return 1;
    }
    const bool looping = loopSeconds > 0.0;
    music.PlaySong(1, 0, !looping);
    // Without a loop length end is now, but the loop never checks it.
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<long long>(loopSeconds * 1000.0));
    // Polls every 10 ms until playback ends on its own or, when looping, the deadline passes; the
    // song is then stopped and 0 returned either way.
    while (music.IsPlaying(1) && (!looping || std::chrono::steady_clock::now() < end)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    music.StopSong(1);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Help and version are answered before any other check.
    if (const std::optional<int> status = Quilo::Tools::AnswerHelpOrVersion(kTool, argc, argv))
        return *status;
    // --loop-seconds is the only option accepted.
    if (const std::optional<int> status =
            Quilo::Tools::RefuseUnknownOptions(kTool, argc, argv, {"--loop-seconds"}))
        return *status;
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    // stats treats every argument after the command as a file.
    if (command == "stats") return Stats(std::vector<std::string>(argv + 2, argv + argc));
    if (command == "decode" && argc == 4) return Decode(argv[2], argv[3]);
    // play takes FILE alone or FILE --loop-seconds N, with the option after FILE.
    if (command == "play" && (argc == 3 || argc == 5)) {
        double seconds = 0.0;
        if (argc == 5) {
            char* end = nullptr;
            seconds = std::strtod(argv[4], &end);
            // strtod must consume the whole argument, so "10s" or an empty string fails; the
            // negated range test also rejects NaN, since any comparison with NaN is false. 86400 s
            // is one day.
            if (std::string(argv[3]) != "--loop-seconds" || end == argv[4] || *end != '\0' ||
                !(seconds > 0.0 && seconds <= 86400.0)) {
                return Usage();
            }
        }
        return Play(argv[2], seconds);
    }
    return Usage();
}
