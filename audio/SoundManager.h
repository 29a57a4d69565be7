// SoundManager: the sound-effect interface. Effects are decoded completely into memory
// when loaded (256 sound ids) and played as independent instances, so one effect can
// overlap itself. The manager owns its loaded sounds and every instance it hands out.
// Loads fail quietly (false or -1); the caller decides what to report.
#pragma once

#include <string>

namespace Quilo {

class SoundInstance;

class SoundManager {
  public:
    static constexpr int kMaxSounds = 256;  // sound ids are 0 to kMaxSounds - 1
    static constexpr int kMaxChannels = 32; // instances that can sound at once

    SoundManager() = default;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;
    virtual ~SoundManager() = default;

    // True when there is an audio output to play on.
    virtual bool Initialized() = 0;
    // Loads into the highest free id (or returns the id already holding fileName); -1 on failure.
    virtual int LoadSound(const std::string& fileName) = 0;
    // fileName without extension: the cache, ".wav", ".mp3", ".ogg" and ".au" are tried.
    virtual bool LoadSound(unsigned int id, const std::string& fileName) = 0;
    // Forgets the sound (its playing instances stop).
    virtual void FreeSound(unsigned int id) = 0;
    // Master volume for effects (fraction, 1.0 full); applies to live instances at once.
    virtual void SetVolume(double volume) = 0;
    // Base volume and pan for instances created later.
    virtual bool SetSoundVolume(unsigned int id, double volume) = 0;
    virtual bool SetSoundPan(unsigned int id, int pan) = 0;
    // A new instance of the sound, owned by the manager; nullptr when the id is not loaded
    // or all 32 channels are busy.
    virtual SoundInstance* NewPlayback(unsigned int id) = 0;
    // Forgets every sound.
    virtual void FreeAllSounds() = 0;
    // Frees every instance; pointers from NewPlayback are then invalid.
    virtual void FreeAllPlaybacks() = 0;
    // The output's master volume (fraction), shared by effects and music.
    virtual double ReadMixerVolume() = 0;
    virtual void WriteMixerVolume(double volume) = 0;
    // Hands pending output to the device (nothing to do on this platform).
    virtual void Flush() = 0;
    // Window association of the output; nothing to do on this platform.
    virtual void AttachToWindow(void* window) = 0;
    // Stops every instance; auto-release instances are still reclaimed later.
    virtual void StopAllSounds() = 0;
    // The lowest id holding no sound, or -1.
    virtual int FindFreeSoundId() = 0;
    // How many ids hold a sound.
    virtual int CountSounds() = 0;
};

} // namespace Quilo
