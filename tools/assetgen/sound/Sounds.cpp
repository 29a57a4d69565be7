#include "sound/Sounds.h"

#include "sound/Effects.h"
#include "sound/Tunes.h"

namespace assetgen {

std::vector<SoundRecipe> SoundCatalogue() {
    using namespace effects;
    return {
        {"Breakblock.ogg", BreakBlock},
        {"Click.ogg", Click},
        {"Complete.ogg", Complete},
        {"Egghatch.ogg", EggHatch},
        {"Home1.ogg", [] { return Home(1); }},
        {"Home2.ogg", [] { return Home(2); }},
        {"Home3.ogg", [] { return Home(3); }},
        {"Home4.ogg", [] { return Home(4); }},
        {"Kzubbo.ogg", Kzubbo},
        {"Krotate.ogg", KRotate},
        {"Launch.ogg", Launch},
        {"Letsdoit.ogg", LetsDoIt},
        {"Pop.ogg", Pop},
        {"Prompt.ogg", Prompt},
        {"Put.ogg", Put},
        {"Select.ogg", Select},
        {"Slide.ogg", Slide},
        {"Time.ogg", Time},
        {"Title.ogg", tunes::Title},
        {"Track1.ogg", [] { return tunes::Level(1); }},
        {"Track2.ogg", [] { return tunes::Level(2); }},
        {"Track3.ogg", [] { return tunes::Level(3); }},
        {"Transport.ogg", Transport},
        {"Tube.ogg", Tube},
    };
}

} // namespace assetgen
