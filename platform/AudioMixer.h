// AudioMixer: our software mixer, 44100 Hz 16-bit stereo. It plays voices: copies of a
// shared static PcmSound (any rate, 8/16/24/32 bits, mono or stereo, never copied per
// voice) or streamed sources decoded ahead of time by a feeder thread. Each voice has a
// play position, looping, volume in hundredths of a decibel (-10000 silence .. 0 full),
// balance pan (-10000 .. 10000: a positive pan lowers the left side by that many
// hundredths of a decibel, a negative one the right side; the near side stays full) and a
// frequency of 100 .. 100000 Hz, resampled with 4-point cubic Hermite interpolation.
// A master gain (0.0 .. 1.0) scales the whole output.
//
// Without an output device (the default) the mixer only renders when Render is called,
// and streams are decoded when ServiceStreams is called: tests mix offline this way.
// StartOutput opens the SDL audio device, whose callback renders, and starts the feeder
// thread. Every operation is safe to call from any thread; the audio callback neither
// allocates, reads files nor decodes, and main-thread operations hold the voice lock only
// briefly. Voice ids are invalid after DestroyVoice; operations on invalid ids do nothing.
#pragma once

#include "platform/AudioStreamSource.h"
#include "platform/PcmSound.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Quilo {

class AudioMixer {
  public:
    static constexpr int kOutputRate = 44100;
    static constexpr int kMaxVoices = 256;
    static constexpr int kSilence = -10000;
    static constexpr int kPanLeft = -10000;
    static constexpr int kPanRight = 10000;
    static constexpr unsigned kMinFrequency = 100;
    static constexpr unsigned kMaxFrequency = 100000;

    using VoiceId = int;
    static constexpr VoiceId kNoVoice = -1;

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The process-wide mixer on the audio device, shared by effects and music and closed
    // with its last user; nullptr when no audio device can be opened.
    static std::shared_ptr<AudioMixer> AcquireShared();

    // Opens the default SDL audio device and starts the feeder thread; false on failure.
    bool StartOutput();
    bool HasOutput() const;

    // A stopped voice at position 0, full volume, centred, at the sound's own rate;
    // kNoVoice when the sound is null or unplayable, or all voices are in use.
    VoiceId CreateVoice(std::shared_ptr<const PcmSound> sound);
    // A stopped voice on a streamed source, which the mixer then owns.
    VoiceId CreateStreamVoice(std::unique_ptr<AudioStreamSource> source);
    void DestroyVoice(VoiceId voice);

    // Plays from the current position; a non-looping voice stops by itself at its end.
    bool Play(VoiceId voice, bool looping);
    // Stops where it is (the position is kept).
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;
    // Static voices: frame index; streams: the source's own unit, see AudioStreamSource.
    void SetPosition(VoiceId voice, uint64_t position);
    // Static voices only: the frame now playing.
    uint64_t Position(VoiceId voice) const;

    void SetVolume(VoiceId voice, int hundredthsDb);
    void SetPan(VoiceId voice, int pan);
    void SetFrequency(VoiceId voice, unsigned hz);
    unsigned Frequency(VoiceId voice) const;

    void SetMasterGain(double gain);
    double MasterGain() const;

    // Mixes frames of interleaved stereo output into out and advances the playing voices.
    void Render(int16_t* out, size_t frames);
    // Decodes ahead for every stream voice; the feeder thread calls this on its own.
    void ServiceStreams();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace Quilo
