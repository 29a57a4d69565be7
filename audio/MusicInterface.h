// MusicInterface: the music and game-sound player the rest of the program talks to.
//
// Songs are registered under integer ids, started with or without looping, faded in and
// out one step per Update, paused and resumed, and given per-song and global volumes.
// This base class is the silent player: every operation does nothing, LoadSong returns
// false and IsPlaying false. BassMusicInterface is the audible one. Every per-song
// operation on an id that was never loaded does nothing (and returns false where it
// returns a value). Volumes are fractions: 0.0 silent, 1.0 full.
#pragma once

#include <string>

namespace Quilo {

class MusicInterface {
  public:
    MusicInterface() = default;
    MusicInterface(const MusicInterface&) = delete;
    MusicInterface& operator=(const MusicInterface&) = delete;
    virtual ~MusicInterface() = default;

    // Registers fileName under id; false (and nothing registered) when it cannot be loaded.
    virtual bool LoadSong(int id, const std::string& fileName);
    // Starts at full song volume. offset -1 lets a tracker module keep its position;
    // 1 or more moves to that position (stream: output frame, module: order).
    virtual void PlaySong(int id, int offset, bool noLoop);

    // Stops the song / every song (a later PlaySong starts again).
    virtual void StopSong(int id);
    virtual void StopAllSongs();
    // Holds the song / every song where it is; Resume goes on from there.
    virtual void PauseSong(int id);
    virtual void ResumeSong(int id);
    virtual void PauseAllSongs();
    virtual void ResumeAllSongs();
    // Stops and forgets the song / every song; its id may be loaded again.
    virtual void UnloadSong(int id);
    virtual void UnloadAllSongs();

    // Starts playing from the song's current volume and raises it by speed per Update.
    virtual void FadeSongIn(int id, int offset, double speed, bool noLoop);
    // Lowers the volume by speed per Update; stopSong stops the song when it reaches 0.
    virtual void FadeSongOut(int id, bool stopSong, double speed);
    virtual void FadeAllSongsOut(bool stopSong, double speed);

    // The song's own volume (fraction), under the global one.
    virtual void SetSongLevel(int id, double volume);
    // The most the song's volume may reach (fades stop there); lowers it when above.
    virtual void SetSongCeiling(int id, double volume);
    // True while the song plays (not paused or stopped).
    virtual bool IsPlaying(int id);
    // Global music volume: fraction of full, values above 1.0 are full.
    virtual void SetVolume(double volume);
    // Tracker modules only: amplification, 0.5 = unchanged.
    virtual void SetSongGain(int id, double gain);
    // One fade step; called once per application update.
    virtual void Update();
};

} // namespace Quilo
