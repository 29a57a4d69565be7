// Cost of the software mixer per second of output: 32 looping effect voices at mixed
// sample rates, layouts and pitches plus one Ogg Vorbis music stream decoded as it plays
// (the decoding is counted too). The time per iteration is the share of one core the
// mixer needs: 10 ms per iteration is 1 %.
//
// The music file is "Data/Sfx/Track1.ogg" of the game data, looked for like the game does
// (the working folder, then where an install puts the data, then the tree it was built
// from), or in the folder given with --data=FOLDER.
#include "audio/SongSources.h"
#include "framework/app/DataFolder.h"
#include "platform/AudioMixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Quilo::AudioMixer;
using Quilo::PcmSound;

std::shared_ptr<PcmSound> Tone(int rate, int channels, int bits, double hz) {
    auto sound = std::make_shared<PcmSound>();
    sound->format = {channels, rate, bits};
    const int frames = rate / 2;
    for (int i = 0; i < frames * channels; ++i) {
        const double v = std::sin(2.0 * std::numbers::pi * hz * (i / channels) / rate) * 0.3;
        if (bits == 8) {
            sound->samples.push_back(static_cast<uint8_t>(128 + std::lround(v * 127)));
        } else {
            const auto s = static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767)));
            sound->samples.push_back(static_cast<uint8_t>(s));
            sound->samples.push_back(static_cast<uint8_t>(s >> 8));
        }
    }
    return sound;
}

constexpr const char* kMusic = "Data/Sfx/Track1.ogg";

// The music file to stream, found before the benchmarks run (empty: none).
std::string& MusicFile() {
    static std::string file;
    return file;
}

// Sets MusicFile from --data=FOLDER (taken out of argv) or the game's data folders; false,
// with the reason on standard error, when there is no music file.
bool FindMusic(int& argc, char** argv) {
    std::string folder;
    bool given = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--data=", 7) == 0) {
            folder = argv[i] + 7;
            given = true;
            std::memmove(argv + i, argv + i + 1, sizeof(char*) * size_t(argc - i));
            --argc;
            break;
        }
    if (!given) {
        const Quilo::DataFolderSearch search =
            Quilo::FindDataFolder({ZUBBOS_INSTALLED_DATA_DIR, ZUBBOS_BUILT_DATA_DIR});
        if (search.found.empty()) {
            std::fprintf(stderr, "MixerBench: %s\nGive the folder with --data=FOLDER.\n",
                         Quilo::DescribeMissingData(search).c_str());
            return false;
        }
        folder = search.found;
    }
    const std::filesystem::path music = std::filesystem::path(folder) / kMusic;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::fprintf(stderr, "MixerBench: the data folder %s does not exist.\n", folder.c_str());
        return false;
    }
    if (!std::filesystem::is_regular_file(music, error)) {
        std::fprintf(stderr,
                     "MixerBench: the music file %s is missing (%s has no generated sounds; "
                     "build the target zubbos_data, or give another folder with --data=FOLDER).\n",
                     music.string().c_str(), folder.c_str());
        return false;
    }
    MusicFile() = music.string();
    return true;
}

void BM_MixOneSecond(benchmark::State& state) {
    AudioMixer mixer;
    const std::shared_ptr<PcmSound> tones[] = {Tone(8000, 1, 8, 440),   Tone(11025, 1, 16, 523),
                                               Tone(22050, 2, 16, 659), Tone(44100, 2, 16, 784),
                                               Tone(48000, 1, 16, 880), Tone(32000, 2, 8, 988)};
    for (int i = 0; i < 32; ++i) {
        const auto voice = mixer.CreateVoice(tones[i % 6]);
        const auto& format = tones[i % 6]->format;
        // Pitches from an octave down to an octave up.
        const double pitch = std::pow(2.0, (i % 25 - 12) / 12.0);
        mixer.SetFrequency(voice, static_cast<unsigned>(format.sampleRate * pitch));
        mixer.SetVolume(voice, -600 - 40 * i);
        mixer.SetPan(voice, (i % 9 - 4) * 1000);
        mixer.Play(voice, true);
    }
    auto song = Quilo::OpenOggSong(MusicFile());
    if (!song) {
        state.SkipWithError(("cannot read the music file " + MusicFile()).c_str());
        return;
    }
    const auto music = mixer.CreateStreamVoice(std::move(song));
    mixer.Play(music, true);
    mixer.ServiceStreams();

    constexpr size_t kBlock = 1024;
    std::vector<int16_t> out(kBlock * 2);
    for (auto _ : state) {
        for (size_t done = 0; done < AudioMixer::kOutputRate; done += kBlock) {
            mixer.ServiceStreams();
            mixer.Render(out.data(), kBlock);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["output_seconds_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "Usage: MixerBench [--data=FOLDER] [Google Benchmark options]\n"
                "Times the sound mixer: 32 voices with pitch and pan and one music "
                "stream, per second of output\n(10 ms per iteration is 1 %% of a "
                "core). The music is %s in FOLDER, or in the game's data\nfolder, "
                "looked for like the game does.\n"
                "Example: nice -n -5 taskset -c 1 MixerBench --data=/usr/local/share/zubbos3\n"
                "Google Benchmark's own options follow.\n",
                kMusic);
            break;
        }
    benchmark::Initialize(&argc, argv);
    if (!FindMusic(argc, argv)) return 1;
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
