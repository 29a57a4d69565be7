/*
 * Tests the sound generator: the recipe catalogue, the loop renderer, mastering and the Ogg Vorbis
 * writer. Each recipe's make() returns a StereoBuffer with separate left and right float channels.
 * Local helpers measure peak, finiteness and the loop seam, and the soundmeter functions read the
 * channels through View. The writer tests encode into a ScratchFolder and decode with
 * libvorbisfile to compare length, peak and bytes.
 */
#include "SoundMeter.h"
#include "sound/Mastering.h"
#include "sound/Sequencer.h"
#include "sound/Sounds.h"
#include "sound/VorbisWriter.h"

#include "../../support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <filesystem>

namespace assetgen {
namespace {

// Largest absolute sample over both channels; an empty buffer gives 0.
float Peak(const StereoBuffer& b) {
    float peak = 0.0f;
    for (std::size_t i = 0; i < b.Frames(); ++i)
        peak = std::max({peak, std::fabs(b.left[i]), std::fabs(b.right[i])});
    return peak;
}

bool AllFinite(const StereoBuffer& b) {
    for (std::size_t i = 0; i < b.Frames(); ++i)
        if (!std::isfinite(b.left[i]) || !std::isfinite(b.right[i])) return false;
    return true;
}

// Tunes are told apart by file name: they get the length and loop checks, and every other recipe
// is held to the effect length limit.
bool IsTune(const std::string& name) {
    return name == "Title.ogg" || name.starts_with("Track");
}

TEST(SoundCatalogue, HoldsTheGamesTwentyFourFilesInSoundIdOrder) {
    const std::vector<SoundRecipe> catalogue = SoundCatalogue();
    ASSERT_EQ(catalogue.size(), 24u);
    EXPECT_EQ(catalogue[0].fileName, "Breakblock.ogg");
    EXPECT_EQ(catalogue[8].fileName, "Kzubbo.ogg");
    EXPECT_EQ(catalogue[18].fileName, "Title.ogg");
    EXPECT_EQ(catalogue[23].fileName, "Tube.ogg");
}

// The step from a tune's last sample back to its first must be no larger than the steps
// the music itself makes; a cut-off tail would show as a jump there.
bool LoopsWithoutAJump(const StereoBuffer& sound) {
    // Only the left channel is measured, and the buffer must hold at least one frame because the
    // wrap compares the first and last samples. Example: if the largest inner step is 0.2, a last
    // sample of 0.1 and a first of -0.05 (step 0.15) passes.
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < sound.Frames(); ++i)
        largestStep = std::max(largestStep, std::fabs(sound.left[i] - sound.left[i - 1]));
    return std::fabs(sound.left[0] - sound.left[sound.Frames() - 1]) <= largestStep;
}

TEST(SoundCatalogue, EverySoundIsAudibleFiniteAndWithinRangeAndTunesLoop) {
    for (const SoundRecipe& recipe : SoundCatalogue()) {
        const std::string& name = recipe.fileName;
        SCOPED_TRACE(name);
        const StereoBuffer sound = recipe.make();
        EXPECT_TRUE(AllFinite(sound));
        // A peak between 0.5 and 0.9 keeps every sound clearly audible yet below full scale.
        EXPECT_GT(Peak(sound), 0.5f);
        EXPECT_LE(Peak(sound), 0.9f);
        if (IsTune(name)) {
            // Tunes must last at least 45 seconds and effects at most 4.
            EXPECT_GE(sound.Frames(), FramesFor(45.0));
            EXPECT_TRUE(LoopsWithoutAJump(sound));
        } else
            EXPECT_LE(sound.Frames(), FramesFor(4.0)) << "effects stay short";
    }
}

TEST(RenderLoop, NoteHeldPastTheEndSoundsOverTheStart) {
    Song song;
    song.bpm = 60.0;
    // At 60 bpm a beat is one second, and the loop length of FramesFor(4.0) makes the bar four
    // beats. A note at 3.5 held 1.0 runs to 4.5, so its last half second must wrap into the first
    // 0.4 seconds measured below.
    song.bars = 1;
    song.echoBeats = 0.0f;
    Voice organ;
    organ.env = {0.01f, 0.0f, 1.0f, 0.01f};
    song.tracks.push_back({organ, {{3.5, 1.0, 69.0f, 1.0f}}});
    const StereoBuffer loop = RenderLoop(song);
    ASSERT_EQ(loop.Frames(), FramesFor(4.0));
    float startPeak = 0.0f;
    for (std::size_t i = 0; i < FramesFor(0.4); ++i)
        startPeak = std::max(startPeak, std::fabs(loop.left[i]));
    EXPECT_GT(startPeak, 0.5f) << "the second half of the note belongs at the loop's start";
}

TEST(SoundCatalogue, RenderingTwiceGivesTheSameSamples) {
    for (const SoundRecipe& recipe : SoundCatalogue()) {
        // Only effects are rendered twice, so a recipe that drew fresh random values on each call
        // would fail.
        if (IsTune(recipe.fileName)) continue;
        SCOPED_TRACE(recipe.fileName);
        const StereoBuffer first = recipe.make();
        const StereoBuffer again = recipe.make();
        EXPECT_EQ(again.left, first.left);
        EXPECT_EQ(again.right, first.right);
    }
}

// Pairs both channels with the sample rate for the soundmeter functions.
soundmeter::Channels View(const StereoBuffer& b) {
    return {b.left, b.right, kSampleRate};
}

// A loud square-wave loop with a DC offset, and an effect whose note is still sounding
// where its buffer ends.
TEST(Master, BringsLoopsToLevelWithoutDcOrSeamAndEndsEffectsInSilence) {
    StereoBuffer loop(FramesFor(4.0));
    const Voice buzz{.wave = Wave::Square,
                     .freq = 110.0f,
                     .env = {0.001f, 0.0f, 1.0f, 0.001f},
                     .held = 4.0f,
                     .gain = 0.9f};
    RenderVoice(buzz, loop, 0.0, true);
    for (std::size_t i = 0; i < loop.Frames(); ++i)
        loop.left[i] += 0.3f;
    Master(loop, {SoundKind::Music});
    EXPECT_NEAR(soundmeter::IntegratedLoudness(View(loop)), kMusicLufs, 0.5);
    EXPECT_LT(soundmeter::DcOffset(View(loop)), 0.003);
    EXPECT_LE(soundmeter::TruePeak(View(loop), true), 0.8f);
    EXPECT_TRUE(LoopsWithoutAJump(loop));

    StereoBuffer effect(FramesFor(0.2));
    Voice tone{.freq = 880.0f, .env = {0.001f, 0.0f, 1.0f, 0.5f}, .held = 0.5f};
    RenderVoice(tone, effect, 0.0);
    // The voice holds 0.5 s and releases over 0.5 s, so RenderVoice extends the 0.2 s buffer to at
    // least a second.
    EXPECT_GE(effect.Frames(), FramesFor(1.0)) << "the buffer grows to hold the release";
    Master(effect, {SoundKind::Effect, 1.0f});
    // The 1.0f option is expected to raise the target 1 LU above kEffectLufs, and the last 0.05 s
    // must be near silence.
    EXPECT_NEAR(soundmeter::IntegratedLoudness(View(effect)), kEffectLufs + 1.0f, 0.5);
    EXPECT_LT(soundmeter::TailPeak(View(effect), 0.05), 1e-4f);
}

// A lone full-scale click over a quiet hum is brought up with the hum to the effects'
// loudness: the limiter must have its gain down by the time the click comes.
TEST(Master, ALoneClickStaysUnderTheTruePeakCeiling) {
    StereoBuffer effect(FramesFor(0.5));
    for (std::size_t i = 0; i < effect.Frames(); ++i) {
        const float hum = 0.01f * std::sin(float(i) * 0.05f);
        effect.left[i] = hum;
        effect.right[i] = hum;
    }
    // One full-scale sample sits mid-buffer over a hum of amplitude 0.01. Raising the hum to
    // effect loudness would push that click far over the ceiling unless the limiter acts.
    const std::size_t click = effect.Frames() / 2;
    effect.left[click] = 1.0f;
    effect.right[click] = 1.0f;
    Master(effect, {SoundKind::Effect});
    // The limiter holds the true peak 1 dB under the decoded ceiling, leaving the encoder
    // its headroom.
    EXPECT_LE(soundmeter::TruePeak(View(effect), false),
              std::pow(10.0f, (kDecodedCeilingDb - 1.0f) / 20.0f) * 1.001f);
}

TEST(Master, EncodingKeepsTheDecodedPeakUnderTheCeiling) {
    // A sound already at the ceiling: the encoder's overshoot has to be taken back.
    StereoBuffer chirp(FramesFor(0.5));
    const Voice saw{.wave = Wave::Saw,
                    .freq = 200.0f,
                    .freqEnd = 6000.0f,
                    .glide = 0.4f,
                    .env = {0.001f, 0.0f, 1.0f, 0.05f},
                    .held = 0.4f,
                    .gain = 1.0f};
    RenderVoice(saw, chirp, 0.0);
    // Normalized to exactly the linear ceiling, the input leaves no room for the codec's
    // overshoot.
    Normalize(chirp, std::pow(10.0f, kDecodedCeilingDb / 20.0f));
    const std::vector<uint8_t> ogg = EncodeWithHeadroom(chirp, 3, 0.3f);
    ASSERT_FALSE(ogg.empty());
    const float peak = DecodedPeak(ogg);
    // A peak above 0.5 shows the decode yielded real signal and not silence.
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, std::pow(10.0f, kDecodedCeilingDb / 20.0f));
}

class VorbisWriterTest : public ::testing::Test {
  protected:
    Quilo::testing::ScratchFolder scratch;
    const std::filesystem::path& dir = scratch.Root();
};

TEST_F(VorbisWriterTest, FileDecodesToTheSameLengthAndShape) {
    StereoBuffer tone(FramesFor(0.5));
    Voice v;
    v.freq = 440.0f;
    v.env = {0.01f, 0.1f, 0.8f, 0.1f};
    v.held = 0.3f;
    RenderVoice(v, tone, 0.0);
    const std::string path = (dir / "tone.ogg").string();
    ASSERT_TRUE(WriteOggVorbis(tone, path, 42, 0.3f));
    // No temporary file may remain beside the finished output.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    OggVorbis_File file;
    ASSERT_EQ(ov_fopen(path.c_str(), &file), 0);
    EXPECT_EQ(ov_info(&file, -1)->channels, 2);
    EXPECT_EQ(ov_info(&file, -1)->rate, kSampleRate);
    // The decoded length must equal the input frame count exactly.
    EXPECT_EQ(ov_pcm_total(&file, -1), ogg_int64_t(tone.Frames()));
    float decodedPeak = 0.0f;
    for (;;) {
        float** pcm;
        int section;
        // ov_read_float returns the frames read, 0 at the end, or a negative error; both of the
        // last two stop the loop. Only channel 0 is measured.
        const long got = ov_read_float(&file, &pcm, 1024, &section);
        if (got <= 0) break;
        for (long i = 0; i < got; ++i)
            decodedPeak = std::max(decodedPeak, std::fabs(pcm[0][i]));
    }
    ov_clear(&file);
    // Lossy coding may move the peak, so it only has to stay within 0.05 of the input's.
    EXPECT_NEAR(decodedPeak, Peak(tone), 0.05f);
}

TEST_F(VorbisWriterTest, SameInputGivesSameBytes) {
    // Recipe 1 is rendered once and written twice with the same arguments, and the two files must
    // match byte for byte.
    const StereoBuffer click = SoundCatalogue()[1].make();
    ASSERT_TRUE(WriteOggVorbis(click, (dir / "a.ogg").string(), 7, 0.3f));
    ASSERT_TRUE(WriteOggVorbis(click, (dir / "b.ogg").string(), 7, 0.3f));
    auto bytes = [](const std::filesystem::path& p) {
        std::FILE* f = std::fopen(p.c_str(), "rb");
        std::string s;
        for (int c; (c = std::fgetc(f)) != EOF;)
            s.push_back(char(c));
        std::fclose(f);
        return s;
    };
    EXPECT_EQ(bytes(dir / "a.ogg"), bytes(dir / "b.ogg"));
}

TEST_F(VorbisWriterTest, UnwritableFolderFailsAndLeavesNothing) {
    // The folder named missing is never created, so the write must fail and leave neither the file
    // nor its temporary.
    const std::string path = (dir / "missing" / "x.ogg").string();
    EXPECT_FALSE(WriteOggVorbis(StereoBuffer(100), path, 1, 0.3f));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

} // namespace
} // namespace assetgen
