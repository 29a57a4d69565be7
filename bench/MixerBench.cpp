// Cost of the software mixer per second of output: 32 looping effect voices at mixed
// sample rates, layouts and pitches plus one Ogg Vorbis music stream decoded as it plays
// (the decoding is counted too). The time per iteration is the share of one core the
// mixer needs: 10 ms per iteration is 1 %.
#include "audio/SongSources.h"
#include "platform/AudioMixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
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

std::string MusicFile() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "Data/Sfx/Track1.ogg")
        .string();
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
        state.SkipWithError("Data/Sfx/Track1.ogg missing: build the game data first");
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

BENCHMARK_MAIN();
