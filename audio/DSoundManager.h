// DSoundManager: the SoundManager on our software mixer. It owns 256 sound slots (the
// decoded samples, shared with the voices playing them) and 32 channels of live
// DSoundInstances. Sounds decoded from a compressed file (.ogg, .mp3, .au) are written to
// "<application-data folder>cached/<name>.wav" so later runs read them directly; a cache
// file remembers its source's last-write time and is ignored once the source changes.
// Without a mixer (no audio device) every load fails and instances are silent. All calls
// come from the main thread.
#pragma once

#include "audio/SoundManager.h"
#include "platform/AudioMixer.h"
#include "platform/PcmSound.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quilo {

class DSoundInstance;

class DSoundManager final : public SoundManager {
  public:
    // appDataFolder ends in '/' (or is empty: nothing is cached). Plays on the shared device mixer.
    explicit DSoundManager(std::string appDataFolder);
    // Plays on the given mixer (null: no output); tickMs is the millisecond clock of the
    // channel sweep (SDL_GetTicks64 when empty).
    DSoundManager(std::string appDataFolder, std::shared_ptr<AudioMixer> mixer,
                  std::function<uint64_t()> tickMs = {});
    ~DSoundManager() override;

    bool Initialized() override;
    int LoadSound(const std::string& fileName) override;
    bool LoadSound(unsigned int id, const std::string& fileName) override;
    void FreeSound(unsigned int id) override;
    void SetVolume(double volume) override;
    bool SetSoundVolume(unsigned int id, double volume) override;
    bool SetSoundPan(unsigned int id, int pan) override;
    SoundInstance* NewPlayback(unsigned int id) override;
    void FreeAllSounds() override;
    void FreeAllPlaybacks() override;
    double ReadMixerVolume() override;
    void WriteMixerVolume(double volume) override;
    void Flush() override;
    void AttachToWindow(void* window) override;
    void StopAllSounds() override;
    int FindFreeSoundId() override;
    int CountSounds() override;

    double MasterVolume() const { return masterVolume; }
    // The loaded samples of an id (nullptr when free).
    std::shared_ptr<const PcmSound> Sound(unsigned int id) const;
    // Where the cache file of a relative sound name goes.
    std::string CacheFileName(const std::string& fileName) const;

  private:
    int FindChannel();

    std::string appDataFolder;
    std::shared_ptr<AudioMixer> mixer;
    std::function<uint64_t()> tickMs;
    std::array<std::shared_ptr<const PcmSound>, kMaxSounds> sounds;
    std::array<std::string, kMaxSounds> fileNames;
    std::array<double, kMaxSounds> baseVolumes;
    std::array<int, kMaxSounds> basePans;
    std::array<std::unique_ptr<DSoundInstance>, kMaxChannels> channels;
    double masterVolume = 1.0;
    uint64_t lastSweepMs = 0;
};

} // namespace Quilo
