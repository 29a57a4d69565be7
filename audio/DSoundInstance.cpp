/*
 * Plays one instance of a loaded sound on a single mixer voice. The voice volume is the product of
 * the instance volume, the sound's base volume and the manager's master volume, converted by
 * VolumeToHundredthsDb. The pan is the sum of the instance and base pans. Every mixer call is
 * skipped without a mixer, so a voiceless instance accepts each call silently. Auto-release is
 * checked lazily: IsDone releases a finished auto-release instance, and the manager then deletes
 * it.
 */
#include "audio/DSoundInstance.h"

#include "audio/DSoundManager.h"
#include "audio/VolumeRule.h"

#include <cmath>

namespace Quilo {
namespace {

// The frequency ratio of one semitone, so 12 steps double the frequency.
constexpr double kSemitone = 1.0594630943592953;

} // namespace

DSoundInstance::DSoundInstance(DSoundManager& owner, std::shared_ptr<AudioMixer> output,
                               AudioMixer::VoiceId playing)
    : manager(owner), mixer(std::move(output)), voice(playing) {
    // A silent instance keeps the default 44100.
    if (mixer && voice != AudioMixer::kNoVoice) defaultFrequency = mixer->Frequency(voice);
}

DSoundInstance::~DSoundInstance() {
    if (mixer) mixer->DestroyVoice(voice);
}

void DSoundInstance::Release() {
    Stop();
    released = true;
}

void DSoundInstance::SetSoundVolume(double newVolume) {
    baseVolume = newVolume;
    RehupVolume();
}

void DSoundInstance::SetSoundPan(int newPan) {
    basePan = newPan;
    if (mixer) mixer->SetPan(voice, pan + basePan);
}

void DSoundInstance::ShiftPitch(double numSteps) {
    // E.g. 22050 Hz shifted 12 steps gives 44100, and -12 steps gives 11025. The result is then
    // clamped to the mixer's range.
    double frequency = defaultFrequency * std::pow(kSemitone, numSteps);
    // Also catches a NaN step count.
    if (!(frequency >= AudioMixer::kMinFrequency)) frequency = AudioMixer::kMinFrequency;
    if (frequency > AudioMixer::kMaxFrequency) frequency = AudioMixer::kMaxFrequency;
    if (mixer) mixer->SetFrequency(voice, static_cast<unsigned>(frequency));
}

void DSoundInstance::SetVolume(double newVolume) {
    volume = newVolume;
    RehupVolume();
}

void DSoundInstance::SetPan(int newPan) {
    pan = newPan;
    if (mixer) mixer->SetPan(voice, pan + basePan);
}

bool DSoundInstance::Play(bool looping, bool release) {
    // Stopping first rewinds the voice, so each Play starts from the beginning. The result is
    // false for a silent instance.
    Stop();
    hasPlayed = true;
    autoRelease = release;
    return mixer && mixer->Play(voice, looping);
}

void DSoundInstance::Stop() {
    Halt();
    // Clearing autoRelease means an explicitly stopped instance never becomes done through IsDone;
    // Halt keeps the flag.
    autoRelease = false;
}

void DSoundInstance::Halt() {
    if (!mixer) return;
    mixer->Stop(voice);
    mixer->SetPosition(voice, 0);
}

bool DSoundInstance::IsPlaying() {
    // hasPlayed keeps a voice that was never started from counting as playing.
    return hasPlayed && mixer && mixer->IsPlaying(voice);
}

bool DSoundInstance::IsDone() {
    // Release runs once: after that, released stays true and the check is skipped.
    if (!released && autoRelease && hasPlayed && !IsPlaying()) Release();
    return released;
}

double DSoundInstance::GetVolume() {
    return volume;
}

void DSoundInstance::RehupVolume() {
    if (!mixer) return;
    mixer->SetVolume(voice, VolumeToHundredthsDb(volume * baseVolume * manager.MasterVolume()));
}

} // namespace Quilo
