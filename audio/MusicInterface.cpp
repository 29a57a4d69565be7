/*
 * Provides default bodies for the silent player. Every operation ignores its arguments, and
 * LoadSong and IsPlaying return false. A subclass overrides what it supports, and anything left
 * unoverridden stays silent.
 */
#include "audio/MusicInterface.h"

namespace Quilo {

// Because loading always fails here, no id is ever registered, so the per-song calls below have
// nothing to act on.
bool MusicInterface::LoadSong(int, const std::string&) {
    return false;
}
void MusicInterface::PlaySong(int, int, bool) {}
void MusicInterface::StopSong(int) {}
void MusicInterface::PauseSong(int) {}
void MusicInterface::ResumeSong(int) {}
void MusicInterface::StopAllSongs() {}
void MusicInterface::UnloadSong(int) {}
void MusicInterface::UnloadAllSongs() {}
void MusicInterface::PauseAllSongs() {}
void MusicInterface::ResumeAllSongs() {}
void MusicInterface::FadeSongIn(int, int, double, bool) {}
void MusicInterface::FadeSongOut(int, bool, double) {}
void MusicInterface::FadeAllSongsOut(bool, double) {}
void MusicInterface::SetSongLevel(int, double) {}
void MusicInterface::SetSongCeiling(int, double) {}
bool MusicInterface::IsPlaying(int) {
    return false;
}
void MusicInterface::SetVolume(double) {}
void MusicInterface::SetSongGain(int, double) {}
void MusicInterface::Update() {}

} // namespace Quilo
