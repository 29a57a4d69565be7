// DSoundInstance: a SoundInstance playing on its own mixer voice, which shares the
// loaded sound's samples. The manager creates and deletes it; the instance owns its voice
// and only borrows the manager (for the master volume). With no voice it is silent.
#pragma once

#include "audio/SoundInstance.h"
#include "platform/AudioMixer.h"

#include <memory>

namespace Quilo {

class DSoundManager;

class DSoundInstance final : public SoundInstance {
  public:
    // voice may be AudioMixer::kNoVoice (silent instance); mixer may then be null.
    DSoundInstance(DSoundManager& manager, std::shared_ptr<AudioMixer> mixer,
                   AudioMixer::VoiceId voice);
    ~DSoundInstance() override;

    void Release() override;
    void SetSoundVolume(double volume) override;
    void SetSoundPan(int pan) override;
    void ShiftPitch(double numSteps) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsDone() override;
    double GetVolume() override;

    // Re-applies the volume rule (after the manager's master volume changed).
    void RehupVolume();
    // Stops without touching auto-release (the manager's StopAllSounds).
    void Halt();

  private:
    DSoundManager& manager;
    std::shared_ptr<AudioMixer> mixer;
    AudioMixer::VoiceId voice;
    bool autoRelease = false;
    bool released = false;
    bool hasPlayed = false;
    int basePan = 0;
    double baseVolume = 1.0;
    int pan = 0;
    double volume = 1.0;
    unsigned defaultFrequency = 44100;
};

} // namespace Quilo
