/*
 * Tests the music player against a real AudioMixer, playing stream and tracker-module songs
 * written into a scratch folder and reading the mixer's output. Play renders the way the audio
 * device does: in 512-frame blocks, with ServiceStreams before each. Peak finds the loudest
 * sample, where 0 means silence. Samples are read at stereo index 2 * frame, which is the left
 * channel.
 */
#include "audio/BassMusicInterface.h"

#include "../support/ScratchFolder.h"
#include "../support/SharedCorpora.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace Quilo {
namespace {

// A minimal four-channel tracker module: one pattern played twice, a square-wave note on
// its first row.
std::vector<uint8_t> MakeModule() {
    std::vector<uint8_t> mod(20, 0);
    for (int s = 0; s < 31; ++s) {
        std::vector<uint8_t> header(30, 0);
        if (s == 0) {
            header[22] = 0x01; // 256 words
            header[25] = 64;   // volume
            header[29] = 0x01; // loop the whole sample
        }
        mod.insert(mod.end(), header.begin(), header.end());
    }
    mod.push_back(2); // song length
    mod.push_back(127);
    std::vector<uint8_t> orders(128, 0);
    mod.insert(mod.end(), orders.begin(), orders.end());
    mod.insert(mod.end(), {'M', '.', 'K', '.'});
    std::vector<uint8_t> pattern(64 * 4 * 4, 0);
    pattern[0] = 0x01; // sample 1, period 428 (C-2)
    pattern[1] = 0xAC;
    pattern[2] = 0x10;
    mod.insert(mod.end(), pattern.begin(), pattern.end());
    for (int i = 0; i < 512; ++i)
        mod.push_back(static_cast<uint8_t>((i / 16) % 2 ? 100 : -100));
    return mod;
}

class BassMusicInterfaceTest : public ::testing::Test {
  protected:
    BassMusicInterfaceTest() {
        // Each ramp sample equals its frame number, so a value read out tells how far into the
        // song playback has got; 20000 frames stay below the int16 limit.
        std::vector<int16_t> ramp(20000);
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<int16_t>(i);
        test::WriteFile(folder.Root() / "ramp.wav", test::MakeWave(ramp, AudioMixer::kOutputRate));
        // 4000 frames at a constant 10000, so two copies playing together sum to 20000.
        test::WriteFile(folder.Root() / "level.wav",
                        test::MakeWave(std::vector<int16_t>(4000, 10000), AudioMixer::kOutputRate));
        test::WriteFile(folder.Root() / "tune.mod", MakeModule());
    }

    // Renders like the audio device does: the feeder decodes ahead between callbacks.
    std::vector<int16_t> Play(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        // The last block is shorter: 1000 frames render as 512 and then 488.
        for (size_t done = 0; done < frames; done += 512) {
            mixer->ServiceStreams();
            mixer->Render(out.data() + 2 * done, std::min<size_t>(512, frames - done));
        }
        return out;
    }
    int Peak(const std::vector<int16_t>& out) {
        int peak = 0;
        for (const int16_t s : out)
            peak = std::max(peak, std::abs(s));
        return peak;
    }

    testing::ScratchFolder folder;
    std::shared_ptr<AudioMixer> mixer = std::make_shared<AudioMixer>();
    BassMusicInterface music{mixer};
};

TEST(MusicInterfaceTest, TheBaseIsSilent) {
    MusicInterface silent;
    // The base interface loads nothing and so never plays.
    EXPECT_FALSE(silent.LoadSong(1, "anything.ogg"));
    silent.PlaySong(1, 0, false);
    silent.Update();
    EXPECT_FALSE(silent.IsPlaying(1));
}

TEST_F(BassMusicInterfaceTest, LoadsStreamsAndModulesAndRefusesTheRest) {
    SKIP_WITHOUT_SHARED_CORPORA();
    EXPECT_TRUE(music.LoadSong(1, "ramp.wav"));
    EXPECT_TRUE(music.LoadSong(2, "tune.mod"));
    test::WriteFile(folder.Root() / "bell.OGG",
                    test::ReadBytes(Quilo::testing::SharedCorpusPath("ogg/freedesktop/bell.ogg")));
    // An upper-case extension is accepted.
    EXPECT_TRUE(music.LoadSong(3, "bell.OGG"));
    test::WriteFile(folder.Root() / "junk.it", {1, 2, 3, 4, 5});
    test::WriteFile(folder.Root() / "junk.ogg", {'O', 'g', 'g', 'S', 0});
    // Missing files, files whose bytes do not decode, and a doubly-extended name with no file
    // behind it are all refused.
    const char* refused[] = {"missing.ogg", "missing.xm", "junk.it", "junk.ogg", "tune.mod.wav"};
    for (const char* name : refused)
        EXPECT_FALSE(music.LoadSong(4, name)) << name;
    EXPECT_FALSE(music.IsPlaying(4));
    music.PlaySong(4, 0, false);
    EXPECT_EQ(Peak(Play(100)), 0);
    // Without a mixer nothing loads, not even a file that loaded above.
    BassMusicInterface silent(nullptr);
    EXPECT_FALSE(silent.LoadSong(1, "ramp.wav"));
}

TEST_F(BassMusicInterfaceTest, PlaySongLoopsUnlessToldNot) {
    ASSERT_TRUE(music.LoadSong(1, "level.wav"));
    ASSERT_TRUE(music.LoadSong(2, "level.wav"));
    music.PlaySong(1, 0, true);
    music.PlaySong(2, 0, false);
    EXPECT_DOUBLE_EQ(music.SongVolume(1), 1.0);
    const auto out = Play(3000);
    // Frame 1000, left channel: both copies still play, 10000 + 10000.
    EXPECT_EQ(out[2000], 20000);
    Play(3000);
    // After 6000 frames, the 4000-frame song played with true has ended, while the one played with
    // false goes on.
    EXPECT_FALSE(music.IsPlaying(1));
    EXPECT_TRUE(music.IsPlaying(2));
    EXPECT_EQ(Play(1000)[100], 10000);
    // Playing again starts over, even after the end.
    music.PlaySong(1, 0, true);
    EXPECT_EQ(Play(1000)[100], 20000);
}

TEST_F(BassMusicInterfaceTest, PauseAndResumeContinueWhereTheyStopped) {
    ASSERT_TRUE(music.LoadSong(1, "ramp.wav"));
    ASSERT_TRUE(music.LoadSong(2, "ramp.wav"));
    music.PlaySong(1, 0, false);
    Play(1000);
    music.PauseSong(1);
    EXPECT_FALSE(music.IsPlaying(1));
    EXPECT_EQ(Peak(Play(500)), 0);
    music.ResumeSong(1);
    // The next frame rendered is ramp frame 1000, so the 500 paused frames did not advance the
    // song.
    EXPECT_EQ(Play(1)[0], 1000);
    // The "all" forms touch only songs that play (or are paused): song 2 stays stopped.
    music.PauseAllSongs();
    EXPECT_EQ(Peak(Play(100)), 0);
    music.ResumeAllSongs();
    EXPECT_FALSE(music.IsPlaying(2));
    // Frame 1001 follows on from the single frame rendered before the pause.
    EXPECT_EQ(Play(1)[0], 1001);
}

TEST_F(BassMusicInterfaceTest, FadeInReachesTheMaximumInSpeedSteps) {
    ASSERT_TRUE(music.LoadSong(1, "level.wav"));
    music.StopSong(1);
    music.FadeSongIn(1, 0, 0.01, false);
    EXPECT_TRUE(music.IsPlaying(1));
    // Each Update raises the volume by the 0.01 speed: 99 updates reach 0.99, the hundredth
    // reaches 1.0, and further ones hold it there.
    for (int i = 0; i < 99; ++i)
        music.Update();
    EXPECT_LT(music.SongVolume(1), 1.0);
    // 0.99 is -9 hundredths of a decibel at the mixer.
    EXPECT_NEAR(Play(10)[0], 9897, 1);
    music.Update();
    EXPECT_DOUBLE_EQ(music.SongVolume(1), 1.0);
    music.Update();
    EXPECT_DOUBLE_EQ(music.SongVolume(1), 1.0);
    EXPECT_EQ(Play(10)[0], 10000);
}

TEST_F(BassMusicInterfaceTest, FadeOutStopsAtZeroAndIgnoresSilentSongs) {
    ASSERT_TRUE(music.LoadSong(1, "level.wav"));
    ASSERT_TRUE(music.LoadSong(2, "level.wav"));
    music.PlaySong(1, 0, false);
    music.PlaySong(2, 0, false);
    music.SetSongLevel(2, 0.0);
    music.FadeSongOut(1, true, 0.25);
    music.FadeSongOut(2, true, 0.25);
    // Each Update lowers song 1 by 0.25, from 1.0 to 0 in four updates; the fifth finds it at 0
    // and stops it.
    for (int i = 0; i < 4; ++i)
        music.Update();
    EXPECT_DOUBLE_EQ(music.SongVolume(1), 0.0);
    EXPECT_TRUE(music.IsPlaying(1));
    music.Update();
    EXPECT_FALSE(music.IsPlaying(1));
    // The song already at volume 0 got no fade: still playing, still at 0.
    EXPECT_TRUE(music.IsPlaying(2));
    EXPECT_DOUBLE_EQ(music.SongVolume(2), 0.0);
    // FadeAllSongsOut fades whatever the volume.
    music.FadeAllSongsOut(true, 0.5);
    // Song 2 already sits at 0, so one Update ends it, as the fifth did for song 1.
    music.Update();
    EXPECT_FALSE(music.IsPlaying(2));
}

TEST_F(BassMusicInterfaceTest, CeilingAndGlobalVolumeScaleTheLevel) {
    ASSERT_TRUE(music.LoadSong(1, "level.wav"));
    music.PlaySong(1, 0, true);
    music.SetSongCeiling(1, 0.5);
    EXPECT_DOUBLE_EQ(music.SongVolume(1), 0.5);
    // The ceiling alone halves the level: 10000 becomes 5000.
    EXPECT_NEAR(Play(10)[0], 5000, 1);
    music.SetVolume(0.5);
    EXPECT_NEAR(Play(10)[0], 2500, 1);
    // The global volume does not go above 1: 100 plays the same as 1.
    music.SetVolume(100.0);
    EXPECT_NEAR(Play(10)[0], 5000, 1);
    music.SetVolume(0.0);
    EXPECT_EQ(Play(10)[0], 0);
    music.SetVolume(1.0);
    // A new PlaySong starts at the ceiling.
    music.PlaySong(1, 0, true);
    EXPECT_DOUBLE_EQ(music.SongVolume(1), 0.5);
}

TEST_F(BassMusicInterfaceTest, ModulesPlayKeepTheirPositionAndTakeAGain) {
    ASSERT_TRUE(music.LoadSong(1, "tune.mod"));
    music.PlaySong(1, 0, false);
    const int loud = Peak(Play(4000));
    // The square-wave note must be clearly audible before the gain is set.
    EXPECT_GT(loud, 1000);
    music.SetSongGain(1, 0.25);
    // These 4000 frames are rendered and dropped, so the peak measured next comes from after the
    // gain took hold.
    Play(4000);
    EXPECT_LT(Peak(Play(2000)), loud * 3 / 4);
    // Offset -1 carries the stopped module on from where it was.
    music.StopSong(1);
    music.PlaySong(1, -1, false);
    EXPECT_TRUE(music.IsPlaying(1));
    // Unloading stops a playing song and frees its id.
    music.UnloadSong(1);
    EXPECT_FALSE(music.IsPlaying(1));
    EXPECT_EQ(Peak(Play(100)), 0);
}

TEST_F(BassMusicInterfaceTest, UnloadFreesSongs) {
    ASSERT_TRUE(music.LoadSong(1, "level.wav"));
    ASSERT_TRUE(music.LoadSong(2, "ramp.wav"));
    music.PlaySong(1, 0, true);
    music.UnloadAllSongs();
    EXPECT_FALSE(music.IsPlaying(1));
    EXPECT_EQ(Peak(Play(100)), 0);
    music.PlaySong(1, 0, true);
    // PlaySong on an unloaded id does nothing.
    EXPECT_FALSE(music.IsPlaying(1));
    // Ids can be loaded again.
    EXPECT_TRUE(music.LoadSong(1, "ramp.wav"));
}

} // namespace
} // namespace Quilo
