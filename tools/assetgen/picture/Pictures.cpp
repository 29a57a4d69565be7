/*
 * Pairs each picture's file name with the function that draws it. The three planet backdrops share
 * MakePlanet, so lambdas bind its level number; the other entries are plain functions.
 */
#include "picture/Pictures.h"

#include "picture/Overlays.h"
#include "picture/Panel.h"
#include "picture/Planets.h"
#include "picture/Screens.h"
#include "picture/Sprites.h"

namespace assetgen {

std::vector<PictureRecipe> PictureCatalogue() {
    // Levels 1, 2 and 3 select the Zevader, Vegatari and Cartoonia looks in LookOf.
    return {
        {"Publisher_Tolbrek.png", MakePublisher},
        {"Oval.png", MakeOval},
        {"Ring.png", MakeRing},
        {"Button.png", MakeButtonHighlight},
        {"Sprites.png", MakeSpriteSheet},
        {"Rocket.png", MakeRocket},
        {"Banners.png", MakeBanners},
        {"Status.png", MakeStatusPanel},
        {"Zevader.png", [] { return MakePlanet(1); }},
        {"Vegatari.png", [] { return MakePlanet(2); }},
        {"Cartoonia.png", [] { return MakePlanet(3); }},
        {"Title.png", MakeTitle},
        {"Options.png", MakeOptions},
        {"Help.png", MakeHelp},
        {"Credits.png", MakeCredits},
        {"Select.png", MakeSelect},
        {"EndGame.png", MakeEndGame},
    };
}

} // namespace assetgen
