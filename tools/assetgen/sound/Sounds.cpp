#include "sound/Sounds.h"

#include "sound/Effects.h"
#include "sound/Tunes.h"

namespace assetgen {

std::vector<SoundRecipe> SoundCatalogue() {
    using namespace effects;
    // Trims place each effect inside the effects' loudness band by what it means to the
    // player: the player's own actions and the fanfares higher, the sounds the game
    // repeats while a creature rides a chute, tube or transporter lower. The shortest
    // sounds are measured over a 400 ms window they do not fill, so they ask for more.
    constexpr MasteringTarget kTune{SoundKind::Music};
    auto effect = [](float trimDb) { return MasteringTarget{SoundKind::Effect, trimDb}; };
    return {
        {"Breakblock.ogg", BreakBlock, effect(0.0f)},
        {"Click.ogg", Click, effect(1.0f)},
        {"Complete.ogg", Complete, effect(1.0f)},
        {"Egghatch.ogg", EggHatch, effect(0.0f)},
        {"Home1.ogg", [] { return Home(1); }, effect(0.0f)},
        {"Home2.ogg", [] { return Home(2); }, effect(0.0f)},
        {"Home3.ogg", [] { return Home(3); }, effect(0.0f)},
        {"Home4.ogg", [] { return Home(4); }, effect(0.0f)},
        {"Kzubbo.ogg", Kzubbo, effect(0.0f)},
        {"Krotate.ogg", KRotate, effect(1.0f)},
        {"Launch.ogg", Launch, effect(1.0f)},
        {"Letsdoit.ogg", LetsDoIt, effect(1.0f)},
        {"Pop.ogg", Pop, effect(0.0f)},
        {"Prompt.ogg", Prompt, effect(0.0f)},
        {"Put.ogg", Put, effect(1.5f)},
        {"Select.ogg", Select, effect(0.0f)},
        {"Slide.ogg", Slide, effect(-1.5f)},
        {"Time.ogg", Time, effect(0.0f)},
        {"Title.ogg", tunes::Title, kTune},
        {"Track1.ogg", [] { return tunes::Level(1); }, kTune},
        {"Track2.ogg", [] { return tunes::Level(2); }, kTune},
        {"Track3.ogg", [] { return tunes::Level(3); }, kTune},
        {"Transport.ogg", Transport, effect(-1.0f)},
        {"Tube.ogg", Tube, effect(-1.5f)},
    };
}

StereoBuffer MakeFinished(const SoundRecipe& recipe) {
    StereoBuffer sound = recipe.make();
    Master(sound, recipe.target);
    return sound;
}

} // namespace assetgen
