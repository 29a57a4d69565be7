// The board's calls on the application: pictures, sounds, the display mode, shut-down.

#include "game/Board.h"

#include "game/GameApp.h"
#include "game/GameAssets.h"
#include "game/GameState.h"

#include "audio/MusicInterface.h"
#include "audio/SoundManager.h"
#include "graphics/DDImage.h"
#include "graphics/ImageFont.h"
#include "graphics/MemoryImage.h"

#include <utility>

namespace {

using PictureField = std::unique_ptr<Quilo::MemoryImage> Board::*;

// Board fields of the persistent pictures, in catalogue order (kPersistentPictures).
constexpr std::array<PictureField, kPersistentPictureCount> kPersistentFields = {
    &Board::background,   &Board::ovalImage,   &Board::ringImage,    &Board::buttonImage,
    &Board::spritesImage, &Board::rocketImage, &Board::bannersImage, &Board::statusImage,
};

// A SoundId's number is also its song slot, matching LoadSounds, which loads kSoundPaths[id] into
// slot id.
constexpr int SoundNumber(SoundId id) {
    return static_cast<int>(id);
}

} // namespace

Quilo::MusicInterface* Board::Music() const {
    return app->GetMusicInterface();
}

// This is false when the application has no sound manager at all. Only a manager that exists and
// failed to initialise counts as missing.
bool Board::SoundDeviceMissing() const {
    Quilo::SoundManager* sounds = app->GetSoundManager();
    return sounds && !sounds->Initialized();
}

// PlaySound and LoopSound differ only in PlaySong's last argument.
void Board::PlaySound(SoundId id) {
    if (gameState.soundOn && Music()) Music()->PlaySong(SoundNumber(id), 0, true);
}

void Board::LoopSound(SoundId id) {
    if (gameState.soundOn && Music()) Music()->PlaySong(SoundNumber(id), 0, false);
}

// With sound off, nothing is stopped here; shut-down and mode changes use the Always form to stop
// sounds anyway.
void Board::StopSound(SoundId id) {
    if (gameState.soundOn) StopSoundAlways(id);
}

void Board::StopSoundAlways(SoundId id) {
    if (Music()) Music()->StopSong(SoundNumber(id));
}

void Board::StopAllSoundsAlways() {
    if (Music()) Music()->StopAllSongs();
}

void Board::SetMusicVolume(double volume) {
    if (Music()) Music()->SetVolume(volume);
}

void Board::LoadPicture(std::unique_ptr<Quilo::MemoryImage>& slot, const char* path) {
    // The old picture goes first, so that only one full-screen picture is held at a time.
    slot.reset();
    slot = app->LoadImage(path, true);
    // Palette conversion runs only on a picture that loaded.
    if (slot) slot->ConvertToPalette();
}

// Slot 0 is the background field, so the publisher picture is held as the background until the
// next screen's entry step replaces it.
void Board::LoadPersistentPictures() {
    for (int i = 0; i < kPersistentPictureCount; ++i) {
        const PictureEntry& entry = kPersistentPictures[i];
        std::unique_ptr<Quilo::MemoryImage>& slot = this->*kPersistentFields[i];
        LoadPicture(slot, entry.path);
        // Cel grids are set only on loaded pictures; a missing one stays empty.
        if (slot) slot->SetCelGrid(entry.rows, entry.columns);
    }
}

void Board::LoadSounds() {
    // Without a music interface, no sound is loaded, and every later sound call is skipped by its
    // own check.
    if (!Music()) return;
    for (int id = 0; id < kSoundCount; ++id)
        Music()->LoadSong(id, kSoundPaths[id]);
}

void Board::ApplyScreenMode(bool windowed) {
    app->ChangeDisplayMode(windowed, app->Is3DAccelerated(), false);
}

// Songs are stopped before they are unloaded. The background goes too, since it is among the
// persistent fields. Shutdown is called last, after the fonts it owns are freed.
void Board::ReleaseEverything() {
    if (Music()) {
        Music()->StopAllSongs();
        Music()->UnloadAllSongs();
    }
    if (Quilo::SoundManager* sounds = app->GetSoundManager()) sounds->FreeAllSounds();
    for (PictureField field : kPersistentFields)
        (this->*field).reset();
    app->smallFont.reset();
    app->largeFont.reset();
    app->Shutdown();
}
