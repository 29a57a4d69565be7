// Sounds: the catalogue of the game's 24 sound files, each with the recipe that
// synthesises it, in the order of the game's sound numbers.
#pragma once

#include "sound/Synth.h"

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct SoundRecipe {
    std::string fileName; // inside Data/Sfx
    std::function<StereoBuffer()> make;
};

std::vector<SoundRecipe> SoundCatalogue();

} // namespace assetgen
