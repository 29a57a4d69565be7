// The level targets of the game's sounds, measured as zubbos-sndtool stats measures them:
// every sound is generated afresh, mastered, encoded and decoded as the game decodes it.
#include "../../support/ScratchFolder.h"
#include "SoundFileStats.h"
#include "sound/Sounds.h"
#include "sound/VorbisWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace soundmeter {
namespace {

// Holds one entry per catalogue recipe; measured stays empty when the encoded file could not be
// written.
struct Generated {
    std::string name;
    bool tune = false;
    std::optional<FileStats> measured;
};

// Two threads draw indices from a shared atomic counter, so each recipe is handled exactly once.
// Each thread writes only its own results[i], so no lock is needed, and results keep catalogue
// order. The index also serves as the encoder's serial, which keeps each sound's bytes the same
// from run to run.
std::vector<Generated> GenerateAndMeasureAll() {
    Quilo::testing::ScratchFolder scratch;
    const std::vector<assetgen::SoundRecipe> catalogue = assetgen::SoundCatalogue();
    std::vector<Generated> results(catalogue.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // next++ returns the old value, so two threads never get the same index, and both stop
        // once it passes the catalogue size.
        for (std::size_t i = next++; i < catalogue.size(); i = next++) {
            const assetgen::SoundRecipe& recipe = catalogue[i];
            results[i].name = recipe.fileName;
            results[i].tune = recipe.target.kind == assetgen::SoundKind::Music;
            const std::string path = (scratch.Root() / recipe.fileName).string();
            const auto ogg =
                assetgen::EncodeWithHeadroom(assetgen::MakeFinished(recipe), uint32_t(i), 0.3f);
            if (assetgen::WriteFileBytes(ogg, path)) results[i].measured = MeasureSoundFile(path);
        }
    };
    std::thread helper(worker);
    worker();
    helper.join();
    return results;
}

TEST(GeneratedSounds, MeetTheMasteringTargets) {
    const std::vector<Generated> sounds = GenerateAndMeasureAll();
    std::printf("%s\n", StatsHeader().c_str());
    // Lows start at 0 and highs at -100; because every loudness is checked to lie between -18 and
    // -9, the first sound of each kind replaces both.
    double effectLow = 0, effectHigh = -100, effectSum = 0, tuneLow = 0, tuneHigh = -100,
           tuneSum = 0;
    int effects = 0, tunes = 0;
    for (const Generated& sound : sounds) {
        SCOPED_TRACE(sound.name);
        ASSERT_TRUE(sound.measured);
        const Stats& s = sound.measured->stats;
        std::printf("%s\n", StatsRow(sound.name, s, sound.measured->fullScaleSamples).c_str());
        // Only music is expected to be marked as looping.
        EXPECT_EQ(sound.measured->looped, sound.tune);
        EXPECT_EQ(sound.measured->fullScaleSamples, 0);
        EXPECT_LE(s.samplePeakDb, -1.0);
        EXPECT_LT(s.dcDb, -50.0);
        if (sound.tune) {
            EXPECT_GE(s.integratedLufs, -18.0);
            EXPECT_LE(s.integratedLufs, -14.0);
            EXPECT_LE(s.repeated, 0.5) << "most of the tune repeats itself";
            tuneLow = std::min(tuneLow, s.integratedLufs);
            tuneHigh = std::max(tuneHigh, s.integratedLufs);
            tuneSum += s.integratedLufs;
            ++tunes;
        } else {
            EXPECT_LT(s.tailDb, -55.0) << "cut off while still sounding";
            EXPECT_GE(s.integratedLufs, -15.0);
            EXPECT_LE(s.integratedLufs, -9.0);
            effectLow = std::min(effectLow, s.integratedLufs);
            effectHigh = std::max(effectHigh, s.integratedLufs);
            effectSum += s.integratedLufs;
            ++effects;
        }
        // Laying an arrow must cut through the music's bass and kick.
        if (sound.name == "Put.ogg") {
            EXPECT_GE(s.presence, 0.25);
        }
    }
    // The counts guard against a catalogue that changed without this test noticing.
    ASSERT_EQ(tunes, 4);
    ASSERT_EQ(effects, 20);
    // The spread limits are 6 dB among effects and 2 dB among tunes, and the average effect must
    // be louder than the average tune.
    EXPECT_LE(effectHigh - effectLow, 6.0);
    EXPECT_LE(tuneHigh - tuneLow, 2.0);
    EXPECT_GT(effectSum / effects, tuneSum / tunes) << "effects sit above the music";
}

} // namespace
} // namespace soundmeter
