/*
 * Implements the audible music player on MusicLibrary handles. Each loaded id maps to a Song that
 * holds either a stream handle or a module handle, and Channel() picks whichever is non-zero for
 * every library call. Fades live here rather than in the library: the fade calls set a per-Update
 * volume step, and Update moves the volume toward maxVolume or 0. Each level change is pushed
 * through ApplyVolume in hundredths. Every per-id call looks its song up with Find and does
 * nothing for an id that LoadSong never stored.
 */
#include "audio/BassMusicInterface.h"

#include "audio/MusicLibrary.h"
#include "audio/SoundFileAccess.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Quilo {
namespace {

// A fraction (1.0 full) as the library's hundredths, 0 .. 100 (NaN is 0).
int Hundredths(double volume) {
    // The comparison is false for NaN and negatives, so both give 0. E.g. 0.257 gives 25.7,
    // truncated to 25, and 3.0 is capped at 100.
    const double level = volume > 0.0 ? std::min(volume, 1.0) : 0.0;
    return static_cast<int>(std::trunc(level * 100.0));
}

// Takes the text after the last dot, lowercased, so "Theme.OGG" is streamed; a name with no dot
// has an empty extension and is loaded as a module.
bool IsStreamedExtension(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    std::string extension = dot == std::string::npos ? "" : fileName.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == "wav" || extension == "ogg" || extension == "mp3";
}

} // namespace

BassMusicInterface::BassMusicInterface() : BassMusicInterface(AudioMixer::AcquireShared()) {}

BassMusicInterface::BassMusicInterface(std::shared_ptr<AudioMixer> mixer)
    : library(std::make_unique<MusicLibrary>(std::move(mixer))) {}

BassMusicInterface::~BassMusicInterface() = default;

BassMusicInterface::Song* BassMusicInterface::Find(int id) {
    const auto it = songs.find(id);
    return it == songs.end() ? nullptr : &it->second;
}

double BassMusicInterface::SongVolume(int id) const {
    const auto it = songs.find(id);
    return it == songs.end() ? 0.0 : it->second.volume;
}

void BassMusicInterface::ApplyVolume(const Song& song) {
    library->ChannelSetVolume(song.Channel(), Hundredths(song.volume));
}

bool BassMusicInterface::LoadSong(int id, const std::string& fileName) {
    Song song;
    // Streamed files are opened by path. Any other file is read whole and parsed as a module, and
    // a failed read leaves both handles 0.
    if (IsStreamedExtension(fileName)) {
        song.stream = library->StreamCreateFile(fileName);
    } else if (const auto bytes = ReadSoundFile(fileName)) {
        song.module = library->MusicLoad(*bytes);
    }
    // Channel() is 0 when neither load produced a handle, so a failed load leaves any song already
    // under this id untouched.
    if (song.Channel() == 0) return false;
    // Loading over an id replaces its song rather than leaking it.
    UnloadSong(id);
    // The new song keeps the default volume of 0.0, so ApplyVolume makes it silent until PlaySong
    // or a fade raises it.
    songs[id] = song;
    ApplyVolume(song);
    return true;
}

// An offset of -1 keeps the module's position (no restart). Any other offset restarts it: 0 plays
// from the start, while 3 restarts and then moves to position 3.
void BassMusicInterface::PlayModule(const Song& song, int offset, bool noLoop) {
    library->ChannelSetLooping(song.module, !noLoop);
    library->ChannelPlay(song.module, offset != -1);
    if (offset >= 1) library->ChannelSetPosition(song.module, static_cast<uint64_t>(offset));
}

void BassMusicInterface::PlaySong(int id, int offset, bool noLoop) {
    Song* song = Find(id);
    if (!song) return;
    // Playing resets the song to its ceiling and cancels any running fade.
    song->volume = song->maxVolume;
    song->volumeStep = 0.0;
    song->stopWhenFaded = noLoop;
    ApplyVolume(*song);
    library->ChannelStop(song->Channel());
    if (song->stream != 0) {
        library->ChannelSetLooping(song->stream, !noLoop);
        library->ChannelPlay(song->stream, true);
        // Streams always restart from the beginning and then seek to the offset frame when it is 1
        // or more.
        if (offset >= 1) library->ChannelSetPosition(song->stream, static_cast<uint64_t>(offset));
    } else {
        PlayModule(*song, offset, noLoop);
    }
}

void BassMusicInterface::FadeSongIn(int id, int offset, double speed, bool noLoop) {
    Song* song = Find(id);
    if (!song) return;
    // The current volume is kept rather than reset, so a song left at 0 by StopSong fades in from
    // silence.
    song->volumeStep = speed;
    song->stopWhenFaded = noLoop;
    library->ChannelStop(song->Channel());
    ApplyVolume(*song);
    if (song->stream != 0) {
        library->ChannelSetLooping(song->stream, !noLoop);
        // For streams, the restart flag is offset == -1. With -1 the stream plays from the start;
        // with any other offset it continues from the voice's current position, with no seek.
        library->ChannelPlay(song->stream, offset == -1);
    } else {
        PlayModule(*song, offset, noLoop);
    }
}

void BassMusicInterface::FadeSongOut(int id, bool stopSong, double speed) {
    Song* song = Find(id);
    // A song already at 0 gets no step, so fading it out neither changes nor stops it.
    if (!song || song->volume == 0.0) return;
    song->volumeStep = -speed;
    song->stopWhenFaded = stopSong;
}

void BassMusicInterface::FadeAllSongsOut(bool stopSong, double speed) {
    // Unlike FadeSongOut, songs at 0 also get a step here. On the next Update they clamp back to
    // 0, and they are stopped when stopSong is set.
    for (auto& [id, song] : songs) {
        song.volumeStep = -speed;
        song.stopWhenFaded = stopSong;
    }
}

void BassMusicInterface::StopSong(int id) {
    if (Song* song = Find(id)) {
        // Zeroing the volume makes a later FadeSongIn start from silence.
        song->volume = 0.0;
        library->ChannelStop(song->Channel());
    }
}

void BassMusicInterface::StopAllSongs() {
    for (auto& [id, song] : songs) {
        song.volume = 0.0;
        library->ChannelStop(song.Channel());
    }
}

void BassMusicInterface::PauseSong(int id) {
    if (Song* song = Find(id)) library->ChannelPause(song->Channel());
}

void BassMusicInterface::ResumeSong(int id) {
    if (Song* song = Find(id)) library->ChannelPlay(song->Channel(), false);
}

void BassMusicInterface::PauseAllSongs() {
    for (const auto& [id, song] : songs) {
        // Only playing songs are paused, so ResumeAllSongs does not start songs that were stopped;
        // the library reports Paused only for channels it paused.
        if (library->ChannelIsActive(song.Channel()) == MusicLibrary::Activity::Playing) {
            library->ChannelPause(song.Channel());
        }
    }
}

void BassMusicInterface::ResumeAllSongs() {
    for (const auto& [id, song] : songs) {
        if (library->ChannelIsActive(song.Channel()) == MusicLibrary::Activity::Paused) {
            library->ChannelPlay(song.Channel(), false);
        }
    }
}

void BassMusicInterface::UnloadSong(int id) {
    Song* song = Find(id);
    if (!song) return;
    // The Song pointer stays valid through StopSong because the map entry is erased only
    // afterwards.
    StopSong(id);
    library->ChannelFree(song->Channel());
    songs.erase(id);
}

void BassMusicInterface::UnloadAllSongs() {
    StopAllSongs();
    for (const auto& [id, song] : songs)
        library->ChannelFree(song.Channel());
    songs.clear();
}

void BassMusicInterface::SetSongLevel(int id, double volume) {
    if (Song* song = Find(id)) {
        song->volume = volume;
        ApplyVolume(*song);
    }
}

void BassMusicInterface::SetSongCeiling(int id, double volume) {
    if (Song* song = Find(id)) {
        song->maxVolume = volume;
        // E.g. a volume of 0.8 under a new ceiling of 0.5 drops to 0.5; a volume already below the
        // ceiling is kept.
        song->volume = std::min(song->volume, volume);
        ApplyVolume(*song);
    }
}

bool BassMusicInterface::IsPlaying(int id) {
    const Song* song = Find(id);
    return song && library->ChannelIsActive(song->Channel()) == MusicLibrary::Activity::Playing;
}

void BassMusicInterface::SetVolume(double volume) {
    // Hundredths of full, so the application's levels (0 .. 1) and the game's 100.0
    // (clamped to full) both land where they are meant.
    library->SetGlobalVolume(Hundredths(volume));
}

void BassMusicInterface::SetSongGain(int id, double gain) {
    // Gain goes through Hundredths, so the documented unchanged 0.5 becomes 50.
    if (Song* song = Find(id)) library->MusicSetAmplification(song->Channel(), Hundredths(gain));
}

void BassMusicInterface::Update() {
    for (auto& [id, song] : songs) {
        if (song.volumeStep == 0.0) continue;
        song.volume += song.volumeStep;
        // E.g. volume 0.9, step 0.25, max 1.0 gives 1.15, which clamps to 1.0 and ends the fade. A
        // volume that lands exactly on max keeps its step and clamps on the next call.
        if (song.volume > song.maxVolume) {
            song.volume = song.maxVolume;
            song.volumeStep = 0.0;
        } else if (song.volume < 0.0) {
            song.volume = 0.0;
            song.volumeStep = 0.0;
            if (song.stopWhenFaded) library->ChannelStop(song.Channel());
        }
        ApplyVolume(song);
    }
}

} // namespace Quilo
