/*
 * Manages fixed arrays of sound slots and playback channels. LoadSound decodes a file through
 * LoadSoundFile, with a cache path under the application-data folder, into a shared PcmSound.
 * NewPlayback creates a DSoundInstance on its own mixer voice over those samples, applies the
 * slot's base pan and volume, and parks the instance in a free channel. Channels are reclaimed
 * lazily in FindChannel: finished instances are swept at most once per period, and otherwise a
 * done instance is replaced on demand. Master volume changes are pushed to every live instance.
 */
#include "audio/DSoundManager.h"

#include "audio/DSoundInstance.h"
#include "audio/SoundLoader.h"

#include <SDL.h>

namespace Quilo {
namespace {

// Finished auto-release instances are swept at most this often.
constexpr uint64_t kSweepPeriodMs = 1000;

} // namespace

DSoundManager::DSoundManager(std::string appData)
    : DSoundManager(std::move(appData), AudioMixer::AcquireShared()) {}

DSoundManager::DSoundManager(std::string appData, std::shared_ptr<AudioMixer> output,
                             std::function<uint64_t()> clock)
    : appDataFolder(std::move(appData)), mixer(std::move(output)), tickMs(std::move(clock)) {
    if (!tickMs) tickMs = [] { return static_cast<uint64_t>(SDL_GetTicks64()); };
    baseVolumes.fill(1.0);
    basePans.fill(0);
    // The sweep clock starts at construction, so the first sweep comes more than kSweepPeriodMs
    // later.
    lastSweepMs = tickMs();
}

DSoundManager::~DSoundManager() {
    FreeAllPlaybacks();
    FreeAllSounds();
}

bool DSoundManager::Initialized() {
    return mixer != nullptr;
}

int DSoundManager::LoadSound(const std::string& fileName) {
    // A name that is already loaded returns its existing slot, so loading the same name twice
    // shares one slot.
    for (int id = 0; id < kMaxSounds; ++id) {
        if (sounds[id] && fileNames[id] == fileName) return id;
    }
    // New names take the highest empty slot, and a failed load returns -1 without trying other
    // slots. FindFreeSoundId searches upward instead.
    for (int id = kMaxSounds - 1; id >= 0; --id) {
        if (sounds[id]) continue;
        return LoadSound(static_cast<unsigned>(id), fileName) ? id : -1;
    }
    return -1;
}

bool DSoundManager::LoadSound(unsigned int id, const std::string& fileName) {
    if (id >= kMaxSounds) return false;
    // The slot is freed before the mixer check and the decode, so a failed load leaves this id
    // empty.
    FreeSound(id);
    if (!mixer) return false;
    auto sound = LoadSoundFile(fileName, CacheFileName(fileName));
    if (!sound) return false;
    sounds[id] = std::make_shared<const PcmSound>(std::move(*sound));
    fileNames[id] = fileName;
    return true;
}

std::string DSoundManager::CacheFileName(const std::string& fileName) const {
    return SoundCacheFileName(appDataFolder, fileName);
}

std::shared_ptr<const PcmSound> DSoundManager::Sound(unsigned int id) const {
    return id < kMaxSounds ? sounds[id] : nullptr;
}

void DSoundManager::FreeSound(unsigned int id) {
    if (id >= kMaxSounds) return;
    // Instances still playing it keep the samples until they are deleted.
    sounds[id].reset();
    fileNames[id].clear();
}

void DSoundManager::SetVolume(double volume) {
    masterVolume = volume;
    for (auto& instance : channels) {
        // Only live instances are updated; per-slot base volumes are left alone.
        if (instance) instance->RehupVolume();
    }
}

bool DSoundManager::SetSoundVolume(unsigned int id, double volume) {
    if (id >= kMaxSounds) return false;
    // The base volume is read only in NewPlayback, so it affects later playbacks, not running
    // ones.
    baseVolumes[id] = volume;
    return true;
}

bool DSoundManager::SetSoundPan(unsigned int id, int pan) {
    if (id >= kMaxSounds) return false;
    basePans[id] = pan;
    return true;
}

SoundInstance* DSoundManager::NewPlayback(unsigned int id) {
    if (id >= kMaxSounds) return nullptr;
    const int channel = FindChannel();
    if (channel < 0) return nullptr;
    AudioMixer::VoiceId voice = AudioMixer::kNoVoice;
    if (mixer) {
        // With a mixer, an empty slot gives no instance. Without one, a silent instance is made
        // even for an empty slot. Failing to create a voice still yields a silent instance.
        if (!sounds[id]) return nullptr;
        voice = mixer->CreateVoice(sounds[id]);
        if (voice == AudioMixer::kNoVoice) SDL_Log("No mixer voice left: sound %u is silent", id);
    }
    auto instance = std::make_unique<DSoundInstance>(*this, mixer, voice);
    instance->SetSoundPan(basePans[id]);
    instance->SetSoundVolume(baseVolumes[id]);
    channels[channel] = std::move(instance);
    return channels[channel].get();
}

int DSoundManager::FindChannel() {
    const uint64_t now = tickMs();
    // Unsigned subtraction: e.g. lastSweepMs 5000 and now 6200 give 1200, which is over 1000, so a
    // sweep runs.
    if (now - lastSweepMs > kSweepPeriodMs) {
        for (auto& instance : channels) {
            if (instance && instance->IsDone()) instance.reset();
        }
        lastSweepMs = now;
    }
    // Returns the lowest empty or done channel, or -1 when every channel holds a live instance.
    for (int i = 0; i < kMaxChannels; ++i) {
        if (!channels[i]) return i;
        if (channels[i]->IsDone()) {
            channels[i].reset();
            return i;
        }
    }
    return -1;
}

void DSoundManager::FreeAllSounds() {
    for (unsigned id = 0; id < kMaxSounds; ++id)
        FreeSound(id);
}

void DSoundManager::FreeAllPlaybacks() {
    for (auto& instance : channels)
        instance.reset();
}

double DSoundManager::ReadMixerVolume() {
    return mixer ? mixer->MasterGain() : 0.0;
}

void DSoundManager::WriteMixerVolume(double volume) {
    if (mixer) mixer->SetMasterGain(volume);
}

void DSoundManager::Flush() {}

void DSoundManager::AttachToWindow(void*) {}

void DSoundManager::StopAllSounds() {
    for (auto& instance : channels) {
        // Halt rather than Stop keeps auto-release, so halted auto-release instances become done
        // and are reclaimed.
        if (instance) instance->Halt();
    }
}

int DSoundManager::FindFreeSoundId() {
    for (int id = 0; id < kMaxSounds; ++id) {
        if (!sounds[id]) return id;
    }
    return -1;
}

int DSoundManager::CountSounds() {
    int count = 0;
    for (const auto& sound : sounds)
        count += sound ? 1 : 0;
    return count;
}

} // namespace Quilo
