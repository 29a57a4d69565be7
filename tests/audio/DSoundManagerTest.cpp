/*
 * Tests the sound-effect manager, its volume rule and its decoded-sound cache. A real AudioMixer
 * renders the output, and the tests set the clock by hand through now, counted in milliseconds.
 * Sounds are written as wave files into a scratch folder, and the manager caches under appdata/
 * there. Render pulls frames straight from the mixer in stereo pairs, so frame f's left sample is
 * at index 2f and its right at 2f + 1.
 */
#include "audio/DSoundManager.h"
#include "audio/SoundDecoders.h"
#include "audio/SoundFileAccess.h"
#include "audio/SoundInstance.h"
#include "audio/VolumeRule.h"
#include "audio/WaveFile.h"

#include "../support/ScratchFolder.h"
#include "../support/SharedCorpora.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace Quilo {
namespace {

TEST(VolumeRuleTest, MapsFractionsToHundredthsOfADecibel) {
    // Gain is 10^(level / 2000), so 0.5 gives -605, about 0.498. Volumes above 1 give 0, and from
    // 0.04 down the level drops to the -10000 floor, while 0.05 still maps to -1956.
    const std::pair<double, int> cases[] = {
        {1.0, 0},       {0.1, -1682},  {0.5, -605},    {0.05, -1956},
        {0.04, -10000}, {0.0, -10000}, {-1.0, -10000}, {4.0, 0},
    };
    for (const auto& [volume, level] : cases)
        EXPECT_EQ(VolumeToHundredthsDb(volume), level) << volume;
}

class DSoundManagerTest : public ::testing::Test {
  protected:
    std::vector<int16_t> Render(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        mixer->Render(out.data(), frames);
        return out;
    }
    // A constant-level mono sound of the given length and rate.
    void WriteLevel(const std::string& name, size_t frames, int rate, int16_t level = 10000) {
        test::WriteFile(folder.Root() / (name + ".wav"),
                        test::MakeWave(std::vector<int16_t>(frames, level), rate));
    }

    testing::ScratchFolder folder;
    std::shared_ptr<AudioMixer> mixer = std::make_shared<AudioMixer>();
    // The manager's clock: tests move it forward to trigger its time-based sweep.
    uint64_t now = 0;
    DSoundManager manager{(folder.Root() / "appdata/").string(), mixer, [this] { return now; }};
};

TEST_F(DSoundManagerTest, LoadsByNameIntoTheHighestFreeIdOnce) {
    WriteLevel("beep", 10, 22050);
    // FindFreeSoundId gives the lowest free id, while loading by name takes the highest, 255.
    EXPECT_EQ(manager.FindFreeSoundId(), 0);
    EXPECT_EQ(manager.LoadSound("beep"), 255);
    // A name already loaded returns its id again rather than loading a second copy.
    EXPECT_EQ(manager.LoadSound("beep"), 255);
    EXPECT_EQ(manager.CountSounds(), 1);
    EXPECT_TRUE(manager.LoadSound(0, "beep"));
    EXPECT_EQ(manager.FindFreeSoundId(), 1);
    EXPECT_EQ(manager.LoadSound("missing"), -1);
    EXPECT_FALSE(manager.LoadSound(256, "beep"));
    // A failed load leaves its id free and its name unregistered.
    EXPECT_FALSE(manager.LoadSound(7, "missing"));
    EXPECT_EQ(manager.LoadSound("missing"), -1);
    EXPECT_EQ(manager.CountSounds(), 2);
    manager.FreeSound(255);
    EXPECT_EQ(manager.CountSounds(), 1);
    manager.FreeAllSounds();
    EXPECT_EQ(manager.CountSounds(), 0);
}

TEST_F(DSoundManagerTest, WithoutOutputNothingLoadsAndInstancesAreSilent) {
    WriteLevel("beep", 10, 22050);
    DSoundManager silent("", nullptr);
    EXPECT_FALSE(silent.Initialized());
    EXPECT_FALSE(silent.LoadSound(0, "beep"));
    // Without output an instance is still handed out; it just cannot play.
    SoundInstance* instance = silent.NewPlayback(0);
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(instance->Play(false, false));
    EXPECT_FALSE(instance->IsPlaying());
}

TEST_F(DSoundManagerTest, TheThirtyThirdInstanceIsRefusedUntilAChannelIsDone) {
    WriteLevel("beep", 100, AudioMixer::kOutputRate);
    ASSERT_TRUE(manager.LoadSound(3, "beep"));
    std::vector<SoundInstance*> playing;
    for (int i = 0; i < SoundManager::kMaxChannels; ++i) {
        SoundInstance* instance = manager.NewPlayback(3);
        ASSERT_NE(instance, nullptr);
        // Instance 0 plays once and is released automatically. The others, with the first flag
        // set, keep playing past the sound's 100 frames, as the check after Render shows.
        ASSERT_TRUE(instance->Play(i > 0, i == 0));
        playing.push_back(instance);
    }
    // All kMaxChannels channels are taken, so any further playback is refused.
    EXPECT_EQ(manager.NewPlayback(3), nullptr);
    EXPECT_EQ(manager.NewPlayback(4), nullptr);
    // The one auto-release instance plays out; its channel is reused.
    Render(200);
    EXPECT_TRUE(playing[1]->IsPlaying());
    EXPECT_NE(manager.NewPlayback(3), nullptr);
    EXPECT_EQ(manager.NewPlayback(3), nullptr);
}

TEST_F(DSoundManagerTest, StopAllSoundsKeepsAutoRelease) {
    WriteLevel("beep", 1000, AudioMixer::kOutputRate);
    ASSERT_TRUE(manager.LoadSound(0, "beep"));
    SoundInstance* automatic = manager.NewPlayback(0);
    SoundInstance* kept = manager.NewPlayback(0);
    SoundInstance* stopped = manager.NewPlayback(0);
    automatic->Play(true, true);
    kept->Play(true, false);
    stopped->Play(true, true);
    stopped->Stop();
    // Stopping everything marks only the auto-release instance done; the kept one and the one
    // stopped earlier are not done and still hold channels.
    manager.StopAllSounds();
    EXPECT_FALSE(automatic->IsPlaying());
    EXPECT_TRUE(automatic->IsDone());
    EXPECT_FALSE(kept->IsDone());
    EXPECT_FALSE(stopped->IsDone());
    // The sweep, more than a second later, reclaims only the released one.
    now = 1001;
    // With now at 1001 this call sweeps and frees the done instance's channel, then takes a
    // channel itself, leaving three held, so kMaxChannels - 3 more fit.
    manager.NewPlayback(0);
    int live = 0;
    while (manager.NewPlayback(0) != nullptr)
        ++live;
    EXPECT_EQ(live, SoundManager::kMaxChannels - 3);
}

TEST_F(DSoundManagerTest, ShiftPitchScalesTheRateWithinLimits) {
    // 1000 frames at 22050 Hz: an octave up plays them in 1000 output frames; above
    // 100000 Hz the rate is clamped.
    WriteLevel("tone", 1000, 22050);
    ASSERT_TRUE(manager.LoadSound(0, "tone"));
    struct Case {
        double steps;
        size_t playedFrames;
    };
    // Played frames are 1000 * 44100 / rate. 0 steps keeps 22050 Hz, giving 2000 frames; +12
    // doubles the rate, giving 1000; -12 halves it, giving 4000. +36 would be 176400 Hz, but it is
    // clamped to 100000, giving 441.
    const Case cases[] = {{0.0, 2000}, {12.0, 1000}, {24.0, 500}, {-12.0, 4000}, {36.0, 441}};
    for (const Case& c : cases) {
        SoundInstance* instance = manager.NewPlayback(0);
        instance->ShiftPitch(c.steps);
        instance->Play(false, false);
        const auto out = Render(c.playedFrames + 4);
        // Full level at 90% of the expected length and silence two frames past it pin the played
        // length to within a few frames.
        EXPECT_NEAR(out[2 * (c.playedFrames * 9 / 10)], 10000, 2) << c.steps;
        EXPECT_EQ(out[2 * (c.playedFrames + 2)], 0) << c.steps;
        instance->Release();
    }
    SoundInstance* instance = manager.NewPlayback(0);
    // So far down that 200 output frames do not reach the end of the sound.
    instance->ShiftPitch(-200.0);
    instance->Play(false, false);
    Render(200);
    EXPECT_TRUE(instance->IsPlaying());
}

TEST_F(DSoundManagerTest, VolumesAndPansCombine) {
    WriteLevel("level", 64, AudioMixer::kOutputRate, 20000);
    ASSERT_TRUE(manager.LoadSound(0, "level"));
    manager.SetSoundPan(0, 10000);
    manager.SetSoundVolume(0, 0.5);
    SoundInstance* instance = manager.NewPlayback(0);
    instance->SetVolume(0.2);
    instance->Play(true, false);
    // 0.5 * 0.2 = 0.1: -1682, a gain of 0.1442; the base pan silences the left side.
    auto out = Render(4);
    // Indexes 4 and 5 are frame 2's left and right; 20000 * 0.1442 = 2884.
    EXPECT_EQ(out[4], 0);
    EXPECT_NEAR(out[5], 2884, 1);
    // The instance's pan cancels the base pan; the master volume applies at once:
    // 0.5 * 0.2 * 2 = 0.2 gives -1289, a gain of 0.2268.
    instance->SetPan(-10000);
    manager.SetVolume(2.0);
    out = Render(4);
    EXPECT_NEAR(out[4], 4535, 1);
    EXPECT_NEAR(out[5], 4535, 1);
    // The master volume scales the output without changing the instance's own volume.
    EXPECT_DOUBLE_EQ(instance->GetVolume(), 0.2);
    manager.WriteMixerVolume(0.5);
    EXPECT_DOUBLE_EQ(manager.ReadMixerVolume(), 0.5);
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t at, size_t size) {
    return {bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + size)};
}
std::string Text(const std::vector<uint8_t>& bytes, size_t at, size_t size) {
    return {bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + size)};
}
uint64_t Little(const std::vector<uint8_t>& bytes, size_t at, size_t size) {
    // Little-endian: the last byte is shifted in first, so bytes 10 00 (hex) give 16.
    uint64_t v = 0;
    for (size_t i = size; i-- > 0;)
        v = v << 8 | bytes[at + i];
    return v;
}

TEST_F(DSoundManagerTest, DecodedSoundsAreCachedInTheDocumentedLayout) {
    SKIP_WITHOUT_SHARED_CORPORA();
    const auto ogg = test::ReadBytes(Quilo::testing::SharedCorpusPath("ogg/freedesktop/bell.ogg"));
    test::WriteFile(folder.Root() / "sfx/bell.ogg", ogg);
    ASSERT_TRUE(manager.LoadSound(0, "sfx/bell"));
    const auto cacheName = manager.CacheFileName("sfx/bell");
    // The cache mirrors the sound's name below appdata/cached, with a .wav extension.
    EXPECT_EQ(cacheName, (folder.Root() / "appdata/cached/sfx/bell.wav").string());
    const auto cache = test::ReadBytes(cacheName);
    const auto& pcm = manager.Sound(0)->samples;
    const size_t name = 12; // "sfx/bell.ogg"
    // The header before the samples takes 71 bytes plus the source name: 12 for RIFF, 24 for fmt,
    // 18 + name for dep, 9 for xor and 8 for the data header. That makes 83 here.
    ASSERT_EQ(cache.size(), 71 + name + pcm.size());
    EXPECT_EQ(Text(cache, 0, 4), "RIFF");
    EXPECT_EQ(Little(cache, 4, 4), cache.size() - 8);
    EXPECT_EQ(Text(cache, 8, 8), "WAVEfmt ");
    EXPECT_EQ(Little(cache, 16, 4), 16u);
    EXPECT_EQ(Little(cache, 20, 2), 1u);
    EXPECT_EQ(Little(cache, 22, 2), 2u);
    EXPECT_EQ(Little(cache, 24, 4), 44100u);
    // Cached samples are 16-bit stereo at 44100 Hz, so 4 bytes a frame.
    EXPECT_EQ(Little(cache, 28, 4), 44100u * 4);
    EXPECT_EQ(Little(cache, 32, 2), 4u);
    EXPECT_EQ(Little(cache, 34, 2), 16u);
    EXPECT_EQ(Text(cache, 36, 4), "dep ");
    // The dep chunk holds a 2-byte name length, the source name with its extension, and that
    // file's 8-byte time.
    EXPECT_EQ(Little(cache, 40, 4), name + 10);
    EXPECT_EQ(Little(cache, 44, 2), name);
    EXPECT_EQ(Text(cache, 46, name), "sfx/bell.ogg");
    EXPECT_EQ(Little(cache, 46 + name, 8), SoundFileTime("sfx/bell.ogg"));
    EXPECT_NE(Little(cache, 46 + name, 8), 0u);
    EXPECT_EQ(Text(cache, 54 + name, 4), "xor ");
    EXPECT_EQ(Little(cache, 58 + name, 4), 1u);
    // The key is a single byte, and each sample byte is stored XORed with it; the key must not be
    // 0.
    const uint8_t key = cache[62 + name];
    EXPECT_NE(key, 0);
    EXPECT_EQ(Text(cache, 63 + name, 4), "data");
    EXPECT_EQ(Little(cache, 67 + name, 4), pcm.size());
    auto stored = Slice(cache, 71 + name, pcm.size());
    for (uint8_t& b : stored)
        b ^= key;
    EXPECT_TRUE(stored == pcm);
    EXPECT_TRUE(pcm == DecodeOgg(ogg)->samples);
    EXPECT_FALSE(std::filesystem::exists(cacheName + ".tmp"));
}

TEST_F(DSoundManagerTest, ACacheIsUsedUntilItsSourceChanges) {
    SKIP_WITHOUT_SHARED_CORPORA();
    const auto ogg =
        test::ReadBytes(Quilo::testing::SharedCorpusPath("ogg/freedesktop/dialog-information.ogg"));
    test::WriteFile(folder.Root() / "sfx/info.ogg", ogg);
    ASSERT_TRUE(manager.LoadSound(0, "sfx/info"));
    const auto decoded = manager.Sound(0)->samples;
    // Mark the cached samples: a load that returns the mark came from the cache.
    const auto cacheName = manager.CacheFileName("sfx/info");
    auto cache = test::ReadBytes(cacheName);
    // Flipping the last stored byte flips the last sample byte as well, so a sound read from this
    // cache ends differently from the decode.
    cache.back() ^= 0xFF;
    test::WriteFile(folder.Root() / "appdata/cached/sfx/info.wav", cache);
    ASSERT_TRUE(manager.LoadSound(1, "sfx/info"));
    EXPECT_NE(manager.Sound(1)->samples.back(), decoded.back());

    // A newer source time no longer matches the one dep records, so the next load decodes afresh;
    // with this 12-character name the new time sits at byte 46 + 12 = 58 of the rewritten cache.
    const auto later = std::filesystem::last_write_time("sfx/info.ogg") + std::chrono::seconds(5);
    std::filesystem::last_write_time("sfx/info.ogg", later);
    ASSERT_TRUE(manager.LoadSound(2, "sfx/info"));
    EXPECT_TRUE(manager.Sound(2)->samples == decoded);
    // The stale cache was replaced and is trusted again.
    EXPECT_EQ(Little(test::ReadBytes(cacheName), 58, 8), SoundFileTime("sfx/info.ogg"));
}

TEST_F(DSoundManagerTest, LoadingOrderPrefersWaveAndCachesOnlyDecodedFormats) {
    SKIP_WITHOUT_SHARED_CORPORA();
    WriteLevel("both", 10, 8000, 100);
    test::WriteFile(folder.Root() / "both.ogg",
                    test::ReadBytes(Quilo::testing::SharedCorpusPath("ogg/freedesktop/bell.ogg")));
    test::WriteFile(folder.Root() / "pluck.au",
                    test::ReadBytes(Quilo::testing::SharedCorpusPath("au/cpython/pluck-pcm8.au")));
    ASSERT_TRUE(manager.LoadSound(0, "both"));
    // The wave file wins over the ogg of the same name, as its 8000 Hz rate shows, and a wave file
    // gets no cache.
    EXPECT_EQ(manager.Sound(0)->format.sampleRate, 8000);
    EXPECT_FALSE(std::filesystem::exists(manager.CacheFileName("both")));
    ASSERT_TRUE(manager.LoadSound(1, "pluck"));
    EXPECT_EQ(manager.Sound(1)->format.bitsPerSample, 8);
    // The loaded .au sound keeps its 8 bits per sample, and because it is decoded it gets a cache
    // file.
    EXPECT_TRUE(std::filesystem::exists(manager.CacheFileName("pluck")));
    // Absolute names are never cached.
    EXPECT_EQ(manager.CacheFileName((folder.Root() / "pluck").string()), "");
}

} // namespace
} // namespace Quilo
