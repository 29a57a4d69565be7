// SoundInstance: one playing copy of a loaded sound effect, with its own volume, pan and
// pitch. Instances are made by SoundManager::NewPlayback and owned by the manager, which
// reclaims them once they are released (or done, with auto-release) and in
// FreeAllPlaybacks: callers must not keep an instance across those points. An instance
// without sound data is silent and Play returns false.
#pragma once

namespace Quilo {

class SoundInstance {
  public:
    SoundInstance() = default;
    SoundInstance(const SoundInstance&) = delete;
    SoundInstance& operator=(const SoundInstance&) = delete;
    virtual ~SoundInstance() = default;

    // Stops and marks the instance released, so the manager reclaims it.
    virtual void Release() = 0;
    // Base volume (fraction, 1.0 full) and base pan (hundredths of a decibel,
    // -10000 left only .. 10000 right only) combined with SetVolume and SetPan.
    virtual void SetSoundVolume(double volume) = 0;
    virtual void SetSoundPan(int pan) = 0;
    // Plays numSteps semitones above (or below) the sound's own rate, within 100..100000 Hz.
    virtual void ShiftPitch(double numSteps) = 0;
    // Volume (fraction) and pan (as above) of this playing, on top of the base ones.
    virtual void SetVolume(double volume) = 0;
    virtual void SetPan(int pan) = 0;
    // Plays from the start; autoRelease lets the manager reclaim the instance when done.
    virtual bool Play(bool looping, bool autoRelease) = 0;
    // Stops, rewinds and clears auto-release.
    virtual void Stop() = 0;
    // True while it sounds.
    virtual bool IsPlaying() = 0;
    // True once released; an auto-release instance that has finished releases itself here.
    virtual bool IsDone() = 0;
    // The volume set by SetVolume.
    virtual double GetVolume() = 0;
};

} // namespace Quilo
