/*
 * Tests MemoryImage's storage and bookkeeping: size limits, the guard word kept after the last
 * pixel, copying or adopting pixel arrays, and the transparency and alpha flags. It also covers
 * the cached alpha and additive run tables, the premultiplied native copy, palette conversion with
 * its expanded-colour cache, copying, and registry hooks. An image moves between plain bits,
 * palettised and purged forms, and GetPixels brings back plain bits from any of them. Caches are
 * rebuilt on demand after a pixel change.
 */
#include "graphics/MemoryImage.h"

#include "graphics/ImageLimits.h"
#include "graphics/ImageRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace Quilo {
namespace {

// A refused SetPixels is recorded as a test failure, but the image is still returned so the
// calling test carries on.
MemoryImage MakeImage(int width, int height, const std::vector<uint32_t>& pixels) {
    MemoryImage image;
    EXPECT_TRUE(image.SetPixels(pixels.data(), width, height));
    return image;
}

// With zero pixels the buffer still holds one word, the guard at index 0, and materialising finds
// nothing to flag.
TEST(MemoryImageCreate, EmptyImageHoldsOnlyTheGuardWord) {
    MemoryImage image;
    ASSERT_TRUE(image.Create(0, 0));
    EXPECT_EQ(image.GetPixels()[0], MemoryImage::kGuardWord);
    image.MaterialisePixels();
    EXPECT_FALSE(image.HasTransparency());
    EXPECT_FALSE(image.HasAlpha());
}

// Before the first MaterialisePixels both flags report true. Afterwards the 12 zero words of 4x3
// count as transparent, but none has a partial alpha, and the guard sits at index 12.
TEST(MemoryImageCreate, FlagsBeforeAndAfterTheFirstMaterialise) {
    MemoryImage image;
    image.Create(4, 3);
    EXPECT_TRUE(image.HasTransparency());
    EXPECT_TRUE(image.HasAlpha());
    image.MaterialisePixels();
    EXPECT_TRUE(image.HasTransparency());
    EXPECT_FALSE(image.HasAlpha());
    const uint32_t* pixels = image.GetPixels();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(pixels[i], 0u);
    EXPECT_EQ(pixels[12], MemoryImage::kGuardWord);
}

// Each refused Create or SetPixels leaves the earlier 2x2 image as it was; 1<<20 by 1<<20 asks for
// 2^40 pixels.
TEST(MemoryImageCreate, RefusesSizesThatCannotBeAllocated) {
    MemoryImage image;
    image.Create(2, 2);
    EXPECT_FALSE(image.Create(-1, 5));
    EXPECT_FALSE(image.Create(1 << 20, 1 << 20));
    EXPECT_EQ(image.GetWidth(), 2);
    const uint32_t pixel = 1;
    EXPECT_FALSE(image.SetPixels(&pixel, 100000, 100000));
    EXPECT_EQ(image.GetHeight(), 2);
    // The shared limit: a side or an area past it, however thin the picture.
    EXPECT_FALSE(image.Create(int(kMaxImageSide) + 1, 1));
    EXPECT_FALSE(image.Create(4097, 4096));
    EXPECT_TRUE(image.Create(int(kMaxImageSide), 1));
}

TEST(MemoryImageCreate, CreateOnAPalettisedImageDropsTheOldPalette) {
    MemoryImage image = MakeImage(2, 1, {0xFF112233, 0xFF445566});
    ASSERT_TRUE(image.ConvertToPalette());
    image.Create(3, 3);
    const uint32_t* pixels = image.GetPixels();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(pixels[i], 0u);
}

// Handing back the image's own array does not bump the change count. A new 2x2 array bumps it
// once, moves the guard to index 4 and rescans: the 0 word sets transparency and 0x80000000 sets
// alpha.
TEST(MemoryImageSetPixels, OwnArrayIsANoOpAndOthersMarkChanges) {
    MemoryImage image = MakeImage(2, 1, {1, 2});
    const int count = image.GetBitsChangedCount();
    image.SetPixels(image.GetPixels(), 2, 1);
    EXPECT_EQ(image.GetBitsChangedCount(), count);
    const uint32_t bigger[] = {0xFF000000, 0x80000000, 0, 0xFF000000};
    image.SetPixels(bigger, 2, 2);
    EXPECT_EQ(image.GetBitsChangedCount(), count + 1);
    EXPECT_EQ(image.GetPixels()[4], MemoryImage::kGuardWord);
    EXPECT_TRUE(image.HasTransparency());
    EXPECT_TRUE(image.HasAlpha());
}

TEST(MemoryImageSetPixels, AdoptTakesTheArrayItselfAndAddsTheGuard) {
    MemoryImage image = MakeImage(2, 1, {1, 2});
    ASSERT_TRUE(image.ConvertToPalette());
    const int count = image.GetBitsChangedCount();
    std::vector<uint32_t> decoded = {0xFF000000, 0x80000000, 0, 0xFF000000};
    // The spare slot lets the guard word be appended without reallocating, which is what keeps
    // GetPixels equal to storage.
    decoded.reserve(5);
    const uint32_t* storage = decoded.data();
    ASSERT_TRUE(image.AdoptPixels(std::move(decoded), 2, 2));
    EXPECT_EQ(image.GetPixels(), storage);
    EXPECT_FALSE(image.IsPalettised());
    EXPECT_EQ(image.GetBitsChangedCount(), count + 1);
    EXPECT_EQ(image.GetPixels()[4], MemoryImage::kGuardWord);
    EXPECT_TRUE(image.HasTransparency());
    EXPECT_TRUE(image.HasAlpha());
    // A size that does not match the array, or one past the limits, changes nothing.
    for (const auto& [width, height] :
         {std::pair{3, 2}, std::pair{-4, -1}, std::pair{1 << 20, 4}}) {
        // 3x2 asks for 6 words from 4, the negative size is invalid, and 1<<20 by 4 is past the
        // limits. In each case the vector keeps its 4 words and the image keeps its 2x2 pixels.
        std::vector<uint32_t> wrong(4, 0xFFFFFFFF);
        EXPECT_FALSE(image.AdoptPixels(std::move(wrong), width, height)) << width << "x" << height;
        EXPECT_EQ(wrong.size(), 4u);
        EXPECT_EQ(image.GetWidth(), 2);
        EXPECT_EQ(image.GetPixels()[1], 0x80000000u);
    }
}

// SetSurfaceMode(false, false) fixes both flags, so even after a change and a rescan the
// 0x80-alpha pixel leaves HasAlpha off.
TEST(MemoryImageFlags, ForcedModeKeepsTheGivenFlags) {
    MemoryImage image = MakeImage(1, 1, {0x80FFFFFF});
    image.SetSurfaceMode(false, false);
    image.MarkPixelsChanged();
    image.MaterialisePixels();
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_FALSE(image.HasTransparency());
}

// Each run byte holds how many pixels of the same class remain in the run from that one, capped at
// 255. At x=345 there are 600-345=255 left, so every earlier pixel reads the cap and x=599 reads
// 1.
TEST(MemoryImageAlphaRuns, WideOpaqueRowCountsDownFromTheCap) {
    MemoryImage image = MakeImage(600, 1, std::vector<uint32_t>(600, 0xFF102030));
    const uint8_t* runs = image.GetAlphaRuns();
    for (int x = 0; x < 345; ++x)
        ASSERT_EQ(runs[x], 255) << x;
    for (int x = 345; x < 600; ++x)
        ASSERT_EQ(runs[x], 600 - x) << x;
}

TEST(MemoryImageAlphaRuns, ClassesSplitRunsAndRowsEndThem) {
    // Row 0: opaque, opaque, transparent, blended; row 1: transparent x3, opaque.
    MemoryImage image = MakeImage(
        4, 2, {0xFF000000, 0xFFFFFFFF, 0x00FFFFFF, 0x10FFFFFF, 0, 0, 0x00123456, 0xFF000000});
    // Only alpha decides the class, so 0x00123456 joins the zeros and row 1 gives 3,2,1 then 1. In
    // the 1x3 column, the two opaque pixels sit in separate rows and still give 1,1, because runs
    // stop at each row end.
    const std::vector<uint8_t> expected{2, 1, 1, 1, 3, 2, 1, 1};
    const uint8_t* runs = image.GetAlphaRuns();
    EXPECT_EQ(std::vector<uint8_t>(runs, runs + 8), expected);
    EXPECT_EQ(image.GetAlphaRuns(), runs) << "built once per change of pixels";

    MemoryImage column = MakeImage(1, 3, {0xFF000000, 0xFF000000, 0});
    const uint8_t* columnRuns = column.GetAlphaRuns();
    EXPECT_EQ(std::vector<uint8_t>(columnRuns, columnRuns + 3), (std::vector<uint8_t>{1, 1, 1}));
}

// Neither form holds plain bits, yet both classify like the plain pixels: two opaque, one
// transparent, two at alpha 0x40.
TEST(MemoryImageAlphaRuns, PalettisedAndPurgedImagesClassifyTheSame) {
    const std::vector<uint32_t> pixels{0xFF000000, 0xFF000000, 0, 0x40FFFFFF, 0x40FFFFFF};
    const std::vector<uint8_t> expected{2, 1, 1, 2, 1};
    MemoryImage palettised = MakeImage(5, 1, pixels);
    ASSERT_TRUE(palettised.ConvertToPalette());
    const uint8_t* runs = palettised.GetAlphaRuns();
    EXPECT_EQ(std::vector<uint8_t>(runs, runs + 5), expected);

    MemoryImage purged = MakeImage(5, 1, pixels);
    purged.DropPixels();
    EXPECT_FALSE(purged.HasBits());
    runs = purged.GetAlphaRuns();
    EXPECT_EQ(std::vector<uint8_t>(runs, runs + 5), expected);
}

// Additive runs split black from coloured. 0xFF010000 and 0xFF000001 each have a non-zero channel
// and form a run of 2, and the final 0 is black again.
TEST(MemoryImageAdditiveRuns, BlackAndColouredRuns) {
    MemoryImage image = MakeImage(5, 1, {0xFF000000, 0x00FFFFFF, 0xFF010000, 0xFF000001, 0});
    const uint8_t* runs = image.GetAdditiveRuns(kNativeArgb8888);
    // Alpha 0 premultiplies to black.
    EXPECT_EQ(std::vector<uint8_t>(runs, runs + 5), (std::vector<uint8_t>{2, 1, 2, 1, 1}));
}

TEST(MemoryImageNative, PremultipliedCopyAndItsWayBack) {
    const NativeDisplay rgb565{16, 0xF800, 0x07E0, 0x001F, 5, 6, 5, 11, 5, 0};
    struct Case {
        NativeDisplay layout;
        uint32_t pixel;
        uint32_t native;
        uint32_t back;
    };
    // The half-alpha case premultiplies 0xFF,0x80,0x40 to 0x80,0x40,0x20. Dividing back loses the
    // low bit, giving 0xFE,0x7F,0x3F, and alpha 0 becomes all zeros both ways.
    const Case cases[] = {
        {kNativeArgb8888, 0xFF123456, 0xFF123456, 0xFF123456},
        {kNativeArgb8888, 0x80FF8040, 0x80804020, 0x80FE7F3F},
        {kNativeArgb8888, 0x00FFFFFF, 0x00000000, 0x00000000},
        {rgb565, 0xFFFFFFFF, 0xFF00FFFF, 0xFFF8FCF8},
    };
    for (const Case& c : cases) {
        MemoryImage image = MakeImage(1, 1, {c.pixel});
        EXPECT_EQ(image.GetPremultipliedCopy(c.layout)[0], c.native) << std::hex << c.pixel;
        // Purge the bits; the pixels come back from the native copy.
        image.DropPixels();
        // Rebuilding the bits from the native copy is checked only for the 8888 layout.
        if (c.layout == kNativeArgb8888) {
            EXPECT_EQ(image.GetPixels()[0], c.back) << std::hex << c.pixel;
            EXPECT_EQ(image.GetPixels()[1], MemoryImage::kGuardWord);
        }
    }
}

TEST(MemoryImagePalette, ExactPaletteUpTo256Colours) {
    std::vector<uint32_t> pixels;
    // 256 distinct opaque greys, exactly the number of colours a palette holds, plus a repeat of
    // pixels[3] that must reuse an index.
    for (uint32_t i = 0; i < 256; ++i)
        pixels.push_back(0xFF000000 | (255 - i) * 0x010101);
    pixels.push_back(pixels[3]);
    MemoryImage image = MakeImage(257, 1, pixels);
    ASSERT_TRUE(image.ConvertToPalette());
    EXPECT_TRUE(image.IsPalettised());
    EXPECT_FALSE(image.HasBits());
    EXPECT_EQ(image.GetColorIndices()[0], 0) << "first pixel gets index 0";
    // Indices are handed out in first-seen order, so the repeated grey at position 256 reuses
    // index 3.
    EXPECT_EQ(image.GetColorIndices()[256], 3);
    EXPECT_EQ(image.GetColorTable()[5], pixels[5]);
    EXPECT_TRUE(image.ConvertToPalette()) << "already palettised";
    EXPECT_EQ(std::vector<uint32_t>(image.GetPixels(), image.GetPixels() + 257), pixels);
    EXPECT_FALSE(image.IsPalettised()) << "GetPixels turns it back into bits";
}

TEST(MemoryImagePalette, A257thColourFailsAndLeavesTheBits) {
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < 257; ++i)
        pixels.push_back(0xFF000000 | i);
    MemoryImage image = MakeImage(257, 1, pixels);
    EXPECT_FALSE(image.ConvertToPalette());
    EXPECT_FALSE(image.IsPalettised());
    EXPECT_EQ(std::vector<uint32_t>(image.GetPixels(), image.GetPixels() + 257), pixels);
}

// The expanded colours are a cache of the palettised form: the palette's words, gone when
// the pixels change, the image leaves the palette or the software caches are dropped.
TEST(MemoryImagePalette, ExpandedColoursFollowThePalettisedPixels) {
    const std::vector<uint32_t> pixels = {0xFF0000FF, 0x8000FF00, 0xFF0000FF, 0};
    MemoryImage image = MakeImage(2, 2, pixels);
    EXPECT_EQ(image.GetExpandedColors(), nullptr) << "plain bits need no expansion";
    ASSERT_TRUE(image.ConvertToPalette());
    ASSERT_NE(image.GetExpandedColors(), nullptr);
    EXPECT_EQ(std::vector<uint32_t>(image.GetExpandedColors(), image.GetExpandedColors() + 4),
              pixels);
    EXPECT_TRUE(image.HasExpandedColors());
    image.DropSoftwareCaches();
    EXPECT_FALSE(image.HasExpandedColors());
    EXPECT_TRUE(image.IsPalettised());
    // Each drop is followed by a rebuild, so the next step has an expansion to discard.
    image.GetExpandedColors();
    image.MarkPixelsChanged();
    EXPECT_FALSE(image.HasExpandedColors());
    image.GetExpandedColors();
    image.GetPixels()[0] = 0xFF123456;
    EXPECT_FALSE(image.HasExpandedColors()) << "bits again: the palette and its expansion go";
    EXPECT_EQ(image.GetExpandedColors(), nullptr);
}

TEST(MemoryImagePalette, ReinitialiseReappliesTheChosenForm) {
    MemoryImage image = MakeImage(2, 1, {0xFF0000FF, 0xFF00FF00});
    ASSERT_TRUE(image.ConvertToPalette());
    image.DropSoftwareCaches();
    // GetPixels returns the image to plain bits, so the palettised form seen afterwards comes from
    // Reinitialise.
    image.GetPixels();
    image.Reinitialise();
    EXPECT_TRUE(image.IsPalettised());
}

TEST(MemoryImageCopy, DeepCopiesEveryForm) {
    MemoryImage plain = MakeImage(2, 1, {0xFF0000FF, 0x00000000});
    plain.SetCelGrid(1, 2);
    plain.SetFilePath("a.png");
    plain.SetDrawn(true);
    plain.GetAlphaRuns();
    // The copy keeps the cel grid but not the file path or the drawn flag, and gets its own buffer
    // with its own guard word.
    MemoryImage copy(plain);
    EXPECT_EQ(copy.GetNumCols(), 2);
    EXPECT_TRUE(copy.GetFilePath().empty());
    EXPECT_FALSE(copy.WasDrawn());
    EXPECT_NE(copy.GetPixels(), plain.GetPixels());
    EXPECT_EQ(copy.GetPixels()[0], 0xFF0000FFu);
    EXPECT_EQ(copy.GetPixels()[2], MemoryImage::kGuardWord);

    MemoryImage palettised(plain);
    palettised.ConvertToPalette();
    // A palettised source yields a palettised copy whose pixels still expand to the original
    // colour.
    MemoryImage paletteCopy(palettised);
    EXPECT_TRUE(paletteCopy.IsPalettised());
    EXPECT_EQ(paletteCopy.GetPixels()[0], 0xFF0000FFu);

    MemoryImage purged(plain);
    purged.DropPixels();
    MemoryImage purgedCopy(purged);
    EXPECT_FALSE(purged.HasBits()) << "copying leaves the source as it was";
    EXPECT_EQ(purgedCopy.GetPixels()[0], 0xFF0000FFu);
}

TEST(MemoryImageClear, ZeroesEveryPixelAndKeepsTheGuard) {
    MemoryImage image = MakeImage(2, 2, {1, 2, 3, 4});
    image.Clear();
    EXPECT_EQ(std::vector<uint32_t>(image.GetPixels(), image.GetPixels() + 5),
              (std::vector<uint32_t>{0, 0, 0, 0, MemoryImage::kGuardWord}));
}

// Records which images are currently registered and counts DropTextureData calls.
class RecordingRegistry : public ImageRegistry {
  public:
    void AddMemoryImage(MemoryImage& image) override { live.insert(&image); }
    void RemoveMemoryImage(MemoryImage& image) override { live.erase(&image); }
    void DropTextureData(MemoryImage&) override { ++textureDrops; }
    const NativeDisplay* GetNativeDisplay() const override { return nullptr; }

    std::set<MemoryImage*> live;
    int textureDrops = 0;
};

TEST(MemoryImageRegistry, ImagesRegisterWhileARegistryIsInstalled) {
    RecordingRegistry registry;
    // Created before the registry is installed, so it never appears in live.
    MemoryImage before;
    SetImageRegistry(&registry);
    {
        MemoryImage image;
        MemoryImage copy(image);
        EXPECT_EQ(registry.live, (std::set<MemoryImage*>{&image, &copy}));
        // DropExtraCaches reaches the registry's DropTextureData once for this image.
        image.DropExtraCaches();
        EXPECT_EQ(registry.textureDrops, 1);
    }
    // Leaving the scope destroys both images, and each removes itself from the registry.
    EXPECT_TRUE(registry.live.empty());
    SetImageRegistry(nullptr);
    // With no registry installed, the native display falls back to the ARGB8888 layout.
    EXPECT_EQ(&CurrentNativeDisplay(), &kNativeArgb8888);
}

} // namespace
} // namespace Quilo
