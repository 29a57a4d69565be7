// Feeds arbitrary bytes to every sound-effect reader (WAVE, AU, Ogg Vorbis, MP3) and
// plays whatever one of them loaded through an offline mixer at a shifted rate.
#include "audio/SoundDecoders.h"
#include "audio/WaveFile.h"
#include "platform/AudioMixer.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    std::optional<Quilo::PcmSound> loaded[] = {
        Quilo::ReadWave(bytes, [](const std::string&) { return uint64_t{1}; }),
        Quilo::DecodeAu(bytes),
        Quilo::DecodeOgg(bytes),
        Quilo::DecodeMp3(bytes),
    };
    Quilo::AudioMixer mixer;
    for (auto& sound : loaded) {
        if (!sound) continue;
        const auto voice =
            mixer.CreateVoice(std::make_shared<const Quilo::PcmSound>(std::move(*sound)));
        mixer.SetFrequency(voice, 31000);
        mixer.Play(voice, true);
    }
    std::vector<int16_t> out(2 * 512);
    mixer.Render(out.data(), 512);
    return 0;
}
