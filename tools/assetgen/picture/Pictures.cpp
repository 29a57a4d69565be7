#include "picture/Pictures.h"

#include "picture/Sprites.h"

namespace assetgen {

std::vector<PictureRecipe> PictureCatalogue() {
    return {
        {"Sprites.png", MakeSpriteSheet},
    };
}

} // namespace assetgen
