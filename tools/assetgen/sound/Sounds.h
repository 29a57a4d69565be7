// Sounds: the catalogue of the game's 24 sound files, each with the recipe that
// synthesises it and how it is mastered, in the order of the game's sound numbers.
#pragma once

#include "sound/Mastering.h"
#include "sound/Synth.h"

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct SoundRecipe {
    std::string fileName; // inside Data/Sfx
    std::function<StereoBuffer()> make;
    MasteringTarget target;
};

std::vector<SoundRecipe> SoundCatalogue();

// The recipe's sound, mastered: what goes into the file.
StereoBuffer MakeFinished(const SoundRecipe& recipe);

} // namespace assetgen
