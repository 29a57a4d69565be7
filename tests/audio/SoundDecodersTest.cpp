/*
 * Checks the WAVE, AU and Ogg decoders against shared corpora, against truncated and corrupted
 * input, and against WAVE headers built by hand; it also checks the mu-law table and what the MP3
 * decoder refuses. Each corpus decoder is wrapped as a Decoder that takes a byte span and returns
 * an optional PcmSound, so the kCorpora table drives both the corpus test and the corruption test
 * in one loop. Tests that read corpus files begin with SKIP_WITHOUT_SHARED_CORPORA. The header,
 * round-trip and mu-law tests build their bytes in memory.
 */
#include "audio/SoundDecoders.h"
#include "audio/WaveFile.h"

#include "../support/SharedCorpora.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Quilo {
namespace {

using Decoder = std::function<std::optional<PcmSound>(std::span<const uint8_t>)>;

// Adapts ReadWave to the Decoder shape by passing a callback that answers 0 for any string it is
// given.
std::optional<PcmSound> DecodeWave(std::span<const uint8_t> bytes) {
    return ReadWave(bytes, [](const std::string&) { return uint64_t{0}; });
}

struct Corpus {
    const char* folder;
    Decoder decode;
};

// One decoder per corpus folder. The corruption test feeds every damaged file to each of these
// decoders, not just the matching one.
const Corpus kCorpora[] = {
    {"wav", DecodeWave},
    {"au", DecodeAu},
    {"ogg", DecodeOgg},
};

TEST(SoundDecodersTest, AgreeWithTheSharedCorpora) {
    SKIP_WITHOUT_SHARED_CORPORA();
    for (const Corpus& corpus : kCorpora) {
        const std::string folder = Quilo::testing::SharedCorpusPath(corpus.folder);
        const auto rows = test::ReadExpectations(folder);
        // An empty list means expected.tsv could not be read or held only its header line; without
        // this check the loop would pass without checking anything.
        ASSERT_FALSE(rows.empty()) << folder;
        for (const auto& row : rows) {
            SCOPED_TRACE(row.file);
            const auto bytes = test::ReadBytes(folder + "/" + row.file);
            ASSERT_FALSE(bytes.empty());
            const auto sound = corpus.decode(bytes);
            // A "none" row must be refused. Rows that are neither "none" nor "sound" are only
            // decoded, so a crash still fails the test but the result is not checked.
            if (row.expect == "none") {
                EXPECT_FALSE(sound.has_value());
                continue;
            }
            if (row.expect != "sound") continue;
            ASSERT_TRUE(sound.has_value());
            EXPECT_EQ(sound->format.channels, row.channels);
            EXPECT_EQ(sound->format.sampleRate, row.rate);
            EXPECT_EQ(sound->format.bitsPerSample, row.bits);
            // The length is asserted rather than expected, so a size mismatch stops the test
            // before the content comparison can add a second failure.
            ASSERT_EQ(sound->samples.size(), row.pcmBytes);
            // A row names either a file holding the exact PCM bytes or, when that cell is empty,
            // gives their SHA-256 in lower-case hex.
            if (!row.expectedFile.empty()) {
                EXPECT_TRUE(sound->samples == test::ReadBytes(folder + "/" + row.expectedFile));
            } else {
                EXPECT_EQ(test::Sha256Hex(sound->samples), row.pcmSha256);
            }
        }
    }
}

TEST(SoundDecodersTest, CutFilesLoadNothing) {
    SKIP_WITHOUT_SHARED_CORPORA();
    const std::pair<Decoder, std::string> files[] = {
        {DecodeWave, "wav/cpython/pluck-pcm16.wav"},
        {DecodeAu, "au/cpython/pluck-ulaw.au"},
        {DecodeOgg, "ogg/freedesktop/dialog-information.ogg"},
        {DecodeOgg, "ogg/freedesktop/phone-outgoing-calling.ogg"},
    };
    for (const auto& [decode, name] : files) {
        const auto bytes = test::ReadBytes(Quilo::testing::SharedCorpusPath(name));
        // The whole file must decode first, so a refused prefix can only be caused by the cut.
        ASSERT_TRUE(decode(bytes).has_value()) << name;
        // The step is 1 + size/97, so about 97 prefixes are tried, starting with the empty one; a
        // 9700-byte file is cut at 0, 101, 202 and so on.
        for (size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 97) {
            EXPECT_FALSE(decode(std::span(bytes).first(cut)).has_value()) << name << " at " << cut;
        }
        // The prefix missing only its last byte is checked on its own, because the stepped loop
        // rarely lands on it.
        EXPECT_FALSE(decode(std::span(bytes).first(bytes.size() - 1)).has_value()) << name;
    }
}

TEST(SoundDecodersTest, CorruptBytesNeverCrash) {
    SKIP_WITHOUT_SHARED_CORPORA();
    const char* names[] = {"wav/cpython/pluck-pcm8.wav", "au/cpython/pluck-pcm8.au",
                           "ogg/freedesktop/bell.ogg"};
    for (const char* name : names) {
        auto bytes = test::ReadBytes(Quilo::testing::SharedCorpusPath(name));
        // A fixed pattern of damage over headers and payload, decoded by every reader.
        for (size_t i = 0; i < bytes.size(); i += 1 + i / 3) {
            // Positions advance by 1 + i/3, so they run 0, 1, 2, 3, 5, 7, 10, 14 and then spread
            // out. Each XOR lands on the already damaged buffer, so damage accumulates, and the
            // mask 0x5A + i is truncated to a byte.
            bytes[i] ^= static_cast<uint8_t>(0x5A + i);
            for (const auto& corpus : kCorpora)
                corpus.decode(bytes);
        }
    }
    // Decode results are ignored; the test passes if every decode returns at all.
    SUCCEED();
}

TEST(SoundDecodersTest, WaveHeaderRules) {
    // Prefixes the given chunks with a RIFF/WAVE header whose size field is 0. The plain case
    // below still decodes, so the reader does not require that field to match.
    auto wave = [](std::vector<uint8_t> chunks) {
        const uint8_t header[] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
        chunks.insert(chunks.begin(), std::begin(header), std::end(header));
        return chunks;
    };
    const std::vector<uint8_t> data = {'d', 'a', 't', 'a', 4, 0, 0, 0, 1, 2, 3, 4};
    const std::vector<uint8_t> xorKey = {'x', 'o', 'r', ' ', 1, 0, 0, 0, 0xFF};
    // A format chunk whose format tag is 2 rather than 1; the reader must refuse it instead of
    // returning the raw bytes.
    const std::vector<uint8_t> adpcm = {'f',  'm',  't', ' ', 16, 0, 0, 0, 2, 0, 1,  0,
                                        0x44, 0xAC, 0,   0,   0,  0, 0, 0, 2, 0, 16, 0};
    // Without a format chunk: mono 22050 Hz 16 bits.
    const auto plain = DecodeWave(wave(data));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->format.channels, 1);
    EXPECT_EQ(plain->format.sampleRate, 22050);
    EXPECT_EQ(plain->format.bitsPerSample, 16);
    EXPECT_EQ(plain->samples, (std::vector<uint8_t>{1, 2, 3, 4}));

    std::vector<uint8_t> keyed = xorKey;
    keyed.insert(keyed.end(), data.begin(), data.end());
    // The "xor " chunk's single byte 0xFF is XORed into every data byte, so 1, 2, 3, 4 become
    // 0xFE, 0xFD, 0xFC, 0xFB.
    EXPECT_EQ(DecodeWave(wave(keyed))->samples, (std::vector<uint8_t>{0xFE, 0xFD, 0xFC, 0xFB}));

    // An odd-sized chunk followed by its pad byte, as RIFF writes it.
    std::vector<uint8_t> padded = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    padded.insert(padded.end(), data.begin(), data.end());
    // If the pad byte after the 3-byte LIST body were not skipped, the next chunk would be read
    // one byte early and the data tag would be missed.
    const auto afterPad = DecodeWave(wave(padded));
    ASSERT_TRUE(afterPad.has_value());
    EXPECT_EQ(afterPad->samples, (std::vector<uint8_t>{1, 2, 3, 4}));

    std::vector<uint8_t> compressed = adpcm;
    compressed.insert(compressed.end(), data.begin(), data.end());
    EXPECT_FALSE(DecodeWave(wave(compressed)).has_value());
    // A header with no chunks, and then a RIFF tag with its first byte damaged, must both give no
    // sound.
    EXPECT_FALSE(DecodeWave(wave({})).has_value());
    auto notRiff = wave(data);
    notRiff[0] = 'X';
    EXPECT_FALSE(DecodeWave(notRiff).has_value());
}

TEST(SoundDecodersTest, PlainWaveFilesReadBackUnchanged) {
    PcmSound sound;
    sound.format = {2, 11025, 8};
    sound.samples = {0, 1, 2, 3, 254, 255};
    const auto bytes = MakeWaveFile(sound);
    ASSERT_TRUE(bytes.has_value());
    // A plain PCM file is a 44-byte header followed by the samples unchanged.
    EXPECT_EQ(bytes->size(), 44 + sound.samples.size());
    const auto back = DecodeWave(*bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->format.channels, 2);
    EXPECT_EQ(back->format.sampleRate, 11025);
    EXPECT_EQ(back->format.bitsPerSample, 8);
    EXPECT_EQ(back->samples, sound.samples);
}

TEST(SoundDecodersTest, MuLawExpansionMatchesG711) {
    // Codes 0x00 and 0x80 give the same magnitude with opposite signs, while 0xFF and 0x7F both
    // give zero, so the top bit picks the sign and smaller remaining bits give larger magnitudes.
    EXPECT_EQ(MuLawToLinear(0x00), -32124);
    EXPECT_EQ(MuLawToLinear(0x80), 32124);
    EXPECT_EQ(MuLawToLinear(0xFF), 0);
    EXPECT_EQ(MuLawToLinear(0x7F), 0);
    EXPECT_EQ(MuLawToLinear(0xF0), 120);
}

TEST(SoundDecodersTest, Mp3DecoderRefusesWhatIsNotMp3) {
    SKIP_WITHOUT_SHARED_CORPORA();
    const auto wave = test::ReadBytes(Quilo::testing::SharedCorpusPath("wav/cpython/sndhdr.wav"));
    // A real WAVE file and empty input must both be refused rather than read as MP3.
    EXPECT_FALSE(DecodeMp3(wave).has_value());
    EXPECT_FALSE(DecodeMp3({}).has_value());
}

} // namespace
} // namespace Quilo
