/*
 * Wraps the shared mixer in integer song handles, with 0 meaning failure. Each handle maps to a
 * Channel record holding its mixer voice and a borrowed pointer to the module source for tracker
 * songs. The record also keeps looping and paused flags and a 0–100 volume. The mixer level
 * combines the channel and global volumes in decibels and is pushed again whenever either changes.
 * Pause stops the voice and sets paused, which ChannelIsActive reports as Paused; Stop and Play
 * clear the flag.
 */
#include "audio/MusicLibrary.h"

#include "audio/SongSources.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Quilo {
namespace {

constexpr int kFullVolume = 100;

// Channel volume times global volume (both 0 .. 100, linear) in hundredths of a decibel.
int MixerLevel(int volume, int globalVolume) {
    // E.g. 50 and 100 give a gain of 0.5, which is about -602 hundredths of a decibel. A zero on
    // either side gives kSilence, and very quiet levels are floored at kSilence.
    const double gain = (volume / 100.0) * (globalVolume / 100.0);
    if (gain <= 0.0) return AudioMixer::kSilence;
    return std::max(AudioMixer::kSilence, static_cast<int>(std::lround(2000.0 * std::log10(gain))));
}

std::string LowerExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

} // namespace

MusicLibrary::MusicLibrary(std::shared_ptr<AudioMixer> output) : mixer(std::move(output)) {}

MusicLibrary::~MusicLibrary() {
    // Channels exist only when a mixer was given, because both creators return 0 without one.
    for (const auto& [handle, channel] : channels)
        mixer->DestroyVoice(channel.voice);
}

int MusicLibrary::StreamCreateFile(const std::string& path) {
    if (!mixer) return 0;
    const std::string extension = LowerExtension(path);
    std::unique_ptr<AudioStreamSource> source;
    // Any other extension leaves source empty and returns 0.
    if (extension == "ogg") source = OpenOggSong(path);
    if (extension == "wav") source = OpenWaveSong(path);
    if (extension == "mp3") source = OpenMp3Song(path);
    if (!source) return 0;
    Channel channel;
    channel.voice = mixer->CreateStreamVoice(std::move(source));
    return Add(channel);
}

int MusicLibrary::MusicLoad(std::span<const uint8_t> bytes) {
    if (!mixer) return 0;
    auto module = OpenModuleSong(bytes);
    if (!module) return 0;
    Channel channel;
    // The raw pointer is taken before the move, so amplification can later reach the source that
    // the voice now owns.
    channel.module = module.get();
    channel.voice = mixer->CreateStreamVoice(std::move(module));
    return Add(channel);
}

int MusicLibrary::Add(Channel channel) {
    // When voice creation failed, nothing is recorded and 0 is returned.
    if (channel.voice == AudioMixer::kNoVoice) return 0;
    const int handle = nextHandle++;
    channels[handle] = channel;
    ApplyVolume(channel);
    return handle;
}

void MusicLibrary::ChannelFree(int handle) {
    if (Channel* channel = Find(handle)) {
        mixer->DestroyVoice(channel->voice);
        channels.erase(handle);
    }
}

void MusicLibrary::ChannelSetLooping(int handle, bool looping) {
    if (Channel* channel = Find(handle)) channel->looping = looping;
}

void MusicLibrary::ChannelPlay(int handle, bool restart) {
    Channel* channel = Find(handle);
    if (!channel) return;
    // Play uses the stored looping flag, so ChannelSetLooping must come before it.
    if (restart) mixer->SetPosition(channel->voice, 0);
    channel->paused = false;
    mixer->Play(channel->voice, channel->looping);
}

void MusicLibrary::ChannelStop(int handle) {
    if (Channel* channel = Find(handle)) {
        mixer->Stop(channel->voice);
        channel->paused = false;
    }
}

void MusicLibrary::ChannelPause(int handle) {
    Channel* channel = Find(handle);
    // Pausing a voice that is not playing leaves it Stopped, so a later resume does not start it.
    if (!channel || !mixer->IsPlaying(channel->voice)) return;
    mixer->Stop(channel->voice);
    channel->paused = true;
}

void MusicLibrary::ChannelSetPosition(int handle, uint64_t position) {
    if (Channel* channel = Find(handle)) mixer->SetPosition(channel->voice, position);
}

MusicLibrary::Activity MusicLibrary::ChannelIsActive(int handle) const {
    const Channel* channel = Find(handle);
    if (!channel) return Activity::Stopped;
    if (mixer->IsPlaying(channel->voice)) return Activity::Playing;
    return channel->paused ? Activity::Paused : Activity::Stopped;
}

void MusicLibrary::ChannelSetVolume(int handle, int volume) {
    if (Channel* channel = Find(handle)) {
        channel->volume = std::clamp(volume, 0, kFullVolume);
        ApplyVolume(*channel);
    }
}

int MusicLibrary::ChannelVolume(int handle) const {
    const Channel* channel = Find(handle);
    return channel ? channel->volume : 0;
}

void MusicLibrary::MusicSetAmplification(int handle, int amplification) {
    Channel* channel = Find(handle);
    // Only module channels take amplification; streams ignore it.
    if (channel && channel->module)
        channel->module->SetAmplification(std::clamp(amplification, 0, 100));
}

void MusicLibrary::SetGlobalVolume(int volume) {
    globalVolume = std::clamp(volume, 0, kFullVolume);
    // Every channel is re-leveled, because each mixer level includes the global volume.
    for (const auto& [handle, channel] : channels)
        ApplyVolume(channel);
}

MusicLibrary::Channel* MusicLibrary::Find(int handle) {
    const auto it = channels.find(handle);
    return it == channels.end() ? nullptr : &it->second;
}

const MusicLibrary::Channel* MusicLibrary::Find(int handle) const {
    const auto it = channels.find(handle);
    return it == channels.end() ? nullptr : &it->second;
}

void MusicLibrary::ApplyVolume(const Channel& channel) {
    mixer->SetVolume(channel.voice, MixerLevel(channel.volume, globalVolume));
}

} // namespace Quilo
