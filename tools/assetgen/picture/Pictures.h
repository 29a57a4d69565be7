// Pictures: the catalogue of the game's 17 pictures (file name inside Data/Gfx and the
// function that draws it). Every picture is reduced to 256 colours when written.
#pragma once

#include "picture/Canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct PictureRecipe {
    std::string fileName;
    std::function<Canvas()> make;
};

std::vector<PictureRecipe> PictureCatalogue();

} // namespace assetgen
