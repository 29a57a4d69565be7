// BassMusicInterface: the audible MusicInterface, on our music library (MusicLibrary.h)
// over the shared software mixer. ".wav", ".ogg" and ".mp3" songs are streamed from loose
// files; any other extension is a tracker module read whole through the file layer.
// Songs are kept in a map from id to record; the interface owns them and frees them on
// destruction. Without an audio device no song loads and everything stays silent.
// Song volumes are fractions (0.0 .. 1.0) given to the library in hundredths.
#pragma once

#include "audio/MusicInterface.h"
#include "platform/AudioMixer.h"

#include <map>
#include <memory>

namespace Quilo {

class MusicLibrary;

class BassMusicInterface final : public MusicInterface {
  public:
    // Plays on the shared device mixer.
    BassMusicInterface();
    // Plays on the given mixer (null: silent).
    explicit BassMusicInterface(std::shared_ptr<AudioMixer> mixer);
    ~BassMusicInterface() override;

    bool LoadSong(int id, const std::string& fileName) override;
    void PlaySong(int id, int offset, bool noLoop) override;
    void StopSong(int id) override;
    void PauseSong(int id) override;
    void ResumeSong(int id) override;
    void StopAllSongs() override;
    void UnloadSong(int id) override;
    void UnloadAllSongs() override;
    void PauseAllSongs() override;
    void ResumeAllSongs() override;
    void FadeSongIn(int id, int offset, double speed, bool noLoop) override;
    void FadeSongOut(int id, bool stopSong, double speed) override;
    void FadeAllSongsOut(bool stopSong, double speed) override;
    void SetSongLevel(int id, double volume) override;
    void SetSongCeiling(int id, double volume) override;
    bool IsPlaying(int id) override;
    void SetVolume(double volume) override;
    void SetSongGain(int id, double gain) override;
    void Update() override;

    // The current volume of a song (0.0 when not loaded).
    double SongVolume(int id) const;

  private:
    struct Song {
        int stream = 0;
        int module = 0;
        double volume = 0.0;
        double volumeStep = 0.0;
        double maxVolume = 1.0;
        bool stopWhenFaded = false;

        int Channel() const { return stream != 0 ? stream : module; }
    };

    Song* Find(int id);
    void ApplyVolume(const Song& song);
    void PlayModule(const Song& song, int offset, bool noLoop);

    std::unique_ptr<MusicLibrary> library;
    std::map<int, Song> songs;
};

} // namespace Quilo
