#include "graphics/BltLoops_internal.h"
#include "graphics/PixelBlend_internal.h"
#include "graphics/blit/BlitKernels_internal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace Quilo::detail {
namespace {

// Every level this processor runs (a level it cannot run would fault), each test case
// checking all of them, not only the one chosen for the program.
std::vector<const KernelLevel*> RunnableLevels() {
    std::vector<const KernelLevel*> levels;
    for (const KernelLevel& level : KernelLevels())
        if (level.supported()) levels.push_back(&level);
    return levels;
}

TEST(BlitKernels, TheBestRunnableLevelIsActiveAndDescribed) {
    const std::vector<const KernelLevel*> levels = RunnableLevels();
    if (levels.empty()) GTEST_SKIP() << "no kernel levels on this processor";
    EXPECT_EQ(ActiveKernelLevel(), levels.back());
    const std::string description = DescribeKernelLevels();
    EXPECT_NE(description.find(std::string("kernels: ") + levels.back()->name), std::string::npos)
        << description;
    std::printf("%s\n", description.c_str());
}

// The blit-rule identity the kernels divide by 255 with, over every input they give it
// (products of two 8-bit values) and beyond: exact up to 65534, wrong at 65535.
TEST(BlitKernels, DivisionBy255IdentityHoldsOnItsRange) {
    const auto div255 = [](uint32_t x) { return (x + 1 + (x >> 8)) >> 8; };
    for (uint32_t x = 0; x <= 65534; ++x)
        ASSERT_EQ(div255(x), x / 255) << x;
    EXPECT_NE(div255(65535), 65535u / 255);
}

// A one-row job over the given pixels (source and destination side by side).
BltJob RowJob(BlendCase blend, const std::vector<uint32_t>& src, std::vector<uint32_t>& dst,
              const std::vector<uint8_t>& runs, uint32_t color = kOpaqueWhite) {
    BltJob job;
    job.dst = dst.data();
    job.dstPitch = int(dst.size());
    job.srcBits = src.data();
    job.srcPitch = int(src.size());
    job.alphaRuns = runs.data();
    job.width = int(src.size());
    job.height = 1;
    job.blend = blend;
    job.color = color;
    return job;
}

// Run bytes of one row as MemoryImage builds them: alpha classes 0, 255 and the rest.
std::vector<uint8_t> RunsOf(const uint32_t* pixels, int width) {
    const auto alphaClass = [](uint32_t p) { return p >> 24 == 0 ? 0 : p >> 24 == 255 ? 1 : 2; };
    std::vector<uint8_t> runs(size_t(width), 1);
    for (int x = width - 2; x >= 0; --x)
        if (alphaClass(pixels[x]) == alphaClass(pixels[x + 1]))
            runs[size_t(x)] = uint8_t(std::min(255, runs[size_t(x) + 1] + 1));
    return runs;
}

// Every pair of source and destination alpha, with channel values that differ per channel
// and per pair, through each blend case and level: the division by 255, the weight
// division and every rounding are met with all the alphas they can see.
TEST(BlitKernels, EveryAlphaPairBlendsAsTheGenericLoop) {
    struct Case {
        BlendCase blend;
        uint32_t color;
        bool sourceHasAlpha;
    };
    const Case cases[] = {
        {BlendCase::OpaqueDest, kOpaqueWhite, false},
        {BlendCase::WithAlpha, kOpaqueWhite, false},
        {BlendCase::Tinted, 0xB4C86432, false},
        {BlendCase::Tinted, 0xFF5A5A5A, false},
        {BlendCase::Tinted, 0x01FFFFFF, false},
        {BlendCase::Additive, kOpaqueWhite, true},
        {BlendCase::Additive, kOpaqueWhite, false},
        {BlendCase::AdditiveTinted, 0x80FF4020, true},
        {BlendCase::AdditiveTinted, 0xFF10E0FF, false},
    };
    std::vector<uint32_t> src;
    std::vector<uint32_t> dst;
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t d = 0; d < 256; ++d) {
            const uint32_t s = (a * 7 + d * 13) & 0xFF;
            const uint32_t t = (a * 11 + d * 5 + 3) & 0xFF;
            src.push_back(a << 24 | s << 16 | (255 - s) << 8 | (s ^ 0x5A));
            dst.push_back(d << 24 | (t ^ 0x33) << 16 | t << 8 | (255 - t));
        }
    for (const KernelLevel* level : RunnableLevels()) {
        for (const Case& c : cases) {
            // Rows of 256 so that the runs are walked as in a real image.
            std::vector<uint32_t> expected = dst;
            std::vector<uint32_t> blended = dst;
            for (size_t row = 0; row < src.size(); row += 256) {
                const std::vector<uint32_t> srcRow(src.begin() + long(row),
                                                   src.begin() + long(row) + 256);
                const std::vector<uint8_t> runs = RunsOf(srcRow.data(), 256);
                std::vector<uint32_t> want(expected.begin() + long(row),
                                           expected.begin() + long(row) + 256);
                std::vector<uint32_t> got = want;
                BltJob job = RowJob(c.blend, srcRow, want, runs, c.color);
                job.sourceHasAlpha = c.sourceHasAlpha;
                GenericBltLoop(job);
                job.dst = got.data();
                const BltLoop kernel = FindKernel(*level, job);
                ASSERT_NE(kernel, nullptr);
                kernel(job);
                std::copy(want.begin(), want.end(), expected.begin() + long(row));
                std::copy(got.begin(), got.end(), blended.begin() + long(row));
            }
            int mismatches = 0;
            for (size_t i = 0; i < src.size(); ++i)
                if (blended[i] != expected[i] && ++mismatches <= 5)
                    ADD_FAILURE() << level->name << " blend " << int(c.blend) << std::hex
                                  << " colour " << c.color << " src " << src[i] << " dst " << dst[i]
                                  << " got " << blended[i] << " want " << expected[i];
            EXPECT_EQ(mismatches, 0) << level->name << " blend " << int(c.blend);
        }
    }
}

// The blend onto an opaque destination for every source alpha against every source channel
// value and a quarter of the destination values, each channel position seeing different
// values, destinations whose own alpha is not 255 included.
TEST(BlitKernels, OverOpaqueMatchesTheOnePixelRuleForEveryAlphaAndChannel) {
    for (const KernelLevel* level : RunnableLevels()) {
        int mismatches = 0;
        for (uint32_t a = 0; a < 256; ++a) {
            std::vector<uint32_t> src;
            std::vector<uint32_t> dst;
            for (uint32_t s = 0; s < 256; ++s)
                for (uint32_t t = 0; t < 256; t += 4) {
                    src.push_back(a << 24 | s << 16 | (255 - s) << 8 | (s ^ 0x5A));
                    dst.push_back((t * 7 & 0xFF) << 24 | (t ^ 0x33) << 16 | t << 8 | (255 - t));
                }
            const std::vector<uint8_t> runs = RunsOf(src.data(), int(src.size()));
            std::vector<uint32_t> blended = dst;
            BltJob job = RowJob(BlendCase::OpaqueDest, src, blended, runs);
            FindKernel(*level, job)(job);
            for (size_t i = 0; i < src.size(); ++i) {
                const uint32_t want = a == 0     ? dst[i]
                                      : a == 255 ? src[i]
                                                 : OverOpaque(src[i], a, dst[i]);
                if (blended[i] != want && ++mismatches <= 5)
                    ADD_FAILURE() << level->name << std::hex << " src " << src[i] << " dst "
                                  << dst[i] << " got " << blended[i] << " want " << want;
            }
        }
        EXPECT_EQ(mismatches, 0) << level->name;
    }
}

// Pseudo-random sprite pixels: runs of transparent, opaque and partly transparent pixels
// of every length from 1 to a few hundred (past the 255 cap of a run byte).
std::vector<uint32_t> SpritePixels(std::mt19937& random, size_t count) {
    std::vector<uint32_t> pixels;
    while (pixels.size() < count) {
        const uint32_t kind = random() % 3;
        const size_t length = random() % 4 == 0 ? 1 + random() % 400 : 1 + random() % 9;
        for (size_t i = 0; i < length && pixels.size() < count; ++i) {
            const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : 1 + random() % 254;
            pixels.push_back(alpha << 24 | (random() & 0xFFFFFF));
        }
    }
    return pixels;
}

// Random images, sizes and clip rectangles through every kernel of every level: each
// blit's result must equal the generic loop's, and nothing outside the blitted rectangle
// may change. Half the blits are sprite-sized (the white-colour blends walk rows of up to
// 128 pixels by vector groups, wider ones by their runs), and some copy whole images whose
// rows follow each other without gaps (copied in one move).
TEST(BlitKernels, RandomBlitsMatchTheGenericLoop) {
    std::mt19937 random(20261213);
    const BlendCase blends[] = {BlendCase::Copy,      BlendCase::OpaqueDest,
                                BlendCase::WithAlpha, BlendCase::Tinted,
                                BlendCase::Additive,  BlendCase::AdditiveTinted};
    for (const KernelLevel* level : RunnableLevels()) {
        for (int trial = 0; trial < 300; ++trial) {
            const bool sprite = trial / 6 % 2 == 0;
            const int srcWidth = 1 + int(random() % (sprite ? 140 : 600));
            const int srcHeight = 1 + int(random() % (sprite ? 40 : 12));
            const std::vector<uint32_t> src = SpritePixels(random, size_t(srcWidth * srcHeight));
            std::vector<uint8_t> runs;
            for (int y = 0; y < srcHeight; ++y) {
                const std::vector<uint8_t> row = RunsOf(src.data() + y * srcWidth, srcWidth);
                runs.insert(runs.end(), row.begin(), row.end());
            }
            // A clip rectangle inside the source, placed inside a larger destination.
            const bool whole = trial % 12 == 6; // a copy (blend index 0), not sprite-sized
            const int clipX = whole ? 0 : int(random() % uint32_t(srcWidth));
            const int clipY = whole ? 0 : int(random() % uint32_t(srcHeight));
            const int width = whole ? srcWidth : 1 + int(random() % uint32_t(srcWidth - clipX));
            const int height = whole ? srcHeight : 1 + int(random() % uint32_t(srcHeight - clipY));
            const int dstWidth = whole ? width : width + int(random() % 9);
            const int dstHeight = height + int(random() % 3);
            const int atX = int(random() % uint32_t(dstWidth - width + 1));
            const int atY = int(random() % uint32_t(dstHeight - height + 1));
            const std::vector<uint32_t> before = SpritePixels(random, size_t(dstWidth * dstHeight));

            BltJob job;
            job.dstPitch = dstWidth;
            job.srcBits = src.data() + clipY * srcWidth + clipX;
            job.srcPitch = srcWidth;
            job.alphaRuns = runs.data() + clipY * srcWidth + clipX;
            job.width = width;
            job.height = height;
            job.blend = blends[size_t(trial) % std::size(blends)];
            job.color = random() % 3 == 0 ? kOpaqueWhite : uint32_t(random());
            if (job.blend == BlendCase::Copy || job.blend == BlendCase::OpaqueDest ||
                job.blend == BlendCase::WithAlpha || job.blend == BlendCase::Additive)
                job.color = kOpaqueWhite;
            job.sourceHasAlpha = random() % 2 == 0;

            std::vector<uint32_t> expected = before;
            job.dst = expected.data() + atY * dstWidth + atX;
            GenericBltLoop(job);
            std::vector<uint32_t> got = before;
            job.dst = got.data() + atY * dstWidth + atX;
            FindKernel(*level, job)(job);
            ASSERT_EQ(got, expected)
                << level->name << " blend " << int(job.blend) << " " << width << "x" << height
                << " from " << clipX << "," << clipY << " of " << srcWidth << "x" << srcHeight;
        }
    }
}

// The palette expansion of every level, for every run length up to a few vector blocks
// starting at every offset within a block: the palette's words and nothing outside the run.
TEST(BlitKernels, PaletteExpansionWritesThePaletteWordsOfTheRunOnly) {
    std::vector<uint32_t> palette(256);
    for (uint32_t i = 0; i < 256; ++i)
        palette[i] = i * 0x01030507u ^ 0xA5000000u;
    std::vector<uint8_t> indices(64);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint8_t(255 - i * 37);
    constexpr uint32_t kUntouched = 0xDEADBEEF;
    for (const KernelLevel* level : RunnableLevels())
        for (int offset = 0; offset < 8; ++offset)
            for (int count = 0; offset + count <= 56; ++count) {
                std::vector<uint32_t> expected(64, kUntouched);
                for (int i = offset; i < offset + count; ++i)
                    expected[size_t(i)] = palette[indices[size_t(i)]];
                std::vector<uint32_t> expanded(64, kUntouched);
                level->expandPalette(expanded.data() + offset, indices.data() + offset,
                                     palette.data(), count);
                ASSERT_EQ(expanded, expected)
                    << level->name << " offset " << offset << " count " << count;
            }
}

// The alpha fill of every level against the one-pixel rule, for every fill alpha the
// kernel gets (1..254) over every destination alpha, in rows whose length leaves every
// possible tail after the vector blocks.
TEST(BlitKernels, AlphaFillMatchesTheOnePixelRule) {
    std::vector<uint32_t> row;
    for (uint32_t d = 0; d < 256; ++d)
        row.push_back(d << 24 | (d * 3 & 0xFF) << 16 | (255 - d) << 8 | (d ^ 0x77));
    for (const KernelLevel* level : RunnableLevels())
        for (uint32_t a = 1; a < 255; ++a) {
            const uint32_t color = a << 24 | (a * 5 & 0xFF) << 16 | 0x40 << 8 | (255 - a);
            for (int count : {256, 255, 254, 253, 252, 251, 250, 249, 3, 1}) {
                std::vector<uint32_t> expected = row;
                for (int i = 0; i < count; ++i)
                    expected[size_t(i)] = OverWithAlpha(color, a, row[size_t(i)]);
                std::vector<uint32_t> filled = row;
                level->fillOver(filled.data(), count, color);
                ASSERT_EQ(filled, expected) << level->name << " alpha " << a << " count " << count;
            }
        }
}

} // namespace
} // namespace Quilo::detail
