// MusicLibrary: our small music library over the shared mixer, with the channel model the
// music interface is written against. A channel is a song: a stream decoded from a loose
// file or a tracker module rendered from memory, known by a non-zero handle. Channels
// have a volume attribute (0 .. 100, linear), a looping flag, a position, and an
// activity: stopped, playing, stalled (waiting for decoded data; never reported by this
// library, whose streams wait inside the mixer) or paused. A global volume (0 .. 100)
// scales every channel. The library owns its channels and frees them on destruction;
// handles that are not (or no longer) open are ignored. Main thread only.
#pragma once

#include "platform/AudioMixer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

namespace Quilo {

class ModuleSong;

class MusicLibrary {
  public:
    enum class Activity { Stopped = 0, Playing = 1, Stalled = 2, Paused = 3 };

    // mixer null: nothing loads.
    explicit MusicLibrary(std::shared_ptr<AudioMixer> mixer);
    ~MusicLibrary();
    MusicLibrary(const MusicLibrary&) = delete;
    MusicLibrary& operator=(const MusicLibrary&) = delete;

    // A stream on a loose ".ogg", ".wav" or ".mp3" file (by extension); 0 on failure.
    int StreamCreateFile(const std::string& path);
    // A tracker module from a memory copy, which the library does not keep; 0 on failure.
    int MusicLoad(std::span<const uint8_t> bytes);
    void ChannelFree(int channel);

    void ChannelSetLooping(int channel, bool looping);
    // Plays from where the channel is, or from the start when restart is set.
    void ChannelPlay(int channel, bool restart);
    void ChannelStop(int channel);
    void ChannelPause(int channel);
    // Streams: output frame; modules: order.
    void ChannelSetPosition(int channel, uint64_t position);
    Activity ChannelIsActive(int channel) const;
    void ChannelSetVolume(int channel, int volume);
    int ChannelVolume(int channel) const;
    // Modules only: 50 plays as composed.
    void MusicSetAmplification(int channel, int amplification);
    void SetGlobalVolume(int volume);

  private:
    struct Channel {
        AudioMixer::VoiceId voice = AudioMixer::kNoVoice;
        ModuleSong* module = nullptr;
        int volume = 100;
        bool looping = false;
        bool paused = false;
    };

    int Add(Channel channel);
    Channel* Find(int channel);
    const Channel* Find(int channel) const;
    void ApplyVolume(const Channel& channel);

    std::shared_ptr<AudioMixer> mixer;
    std::map<int, Channel> channels;
    int nextHandle = 1;
    int globalVolume = 100;
};

} // namespace Quilo
