/*
 * Keeps a software image as plain 0xAARRGGBB bits with a trailing guard word, as a 256-entry
 * palette with index bytes, or only as a premultiplied copy in a display's layout, and converts
 * between these forms on demand. GetPixels turns any form back into bits, while ConvertToPalette
 * and DropPixels move away from them, and Reinitialise repeats those two when their flags ask for
 * it. Native copies, alpha runs, additive runs and expanded colours are built lazily from
 * whichever form exists, and MarkPixelsChanged frees all of them, so it must follow any write into
 * the pixels. Each image, copies included, registers with the registry that is current at
 * construction and gets its own texture key.
 */
#include "graphics/MemoryImage.h"

#include "graphics/ImageLimits.h"
#include "graphics/ImageRegistry.h"
#include "graphics/blit/BlitKernels_internal.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Quilo {

namespace {

constexpr bool IsValidSize(int width, int height) {
    return ImageSizeAllowed(width, height);
}

// One native word back to 0xAARRGGBB: undo the premultiplication and move each channel
// back to 8 bits.
constexpr uint32_t FromNative(uint32_t word, const NativeDisplay& d) {
    const uint32_t a = word >> 24;
    const auto channel = [&](uint32_t mask, int shift, int bits) {
        // The channel divides the premultiplied field by alpha + 1 over 256, masks the result back
        // to its field, then multiplies and shifts so the field's top bits land in bits 0 to 7. At
        // alpha 255 the factor 256 / 256 leaves the field unchanged.
        return ((((word & mask) * 256 / (a + 1)) & mask) * 256) >> (shift + bits);
    };
    return a << 24 | channel(d.redMask, d.redShift, d.redBits) << 16 |
           channel(d.greenMask, d.greenShift, d.greenBits) << 8 |
           channel(d.blueMask, d.blueShift, d.blueBits);
}

// One 0xAARRGGBB word to the display's layout, premultiplied by alpha + 1, alpha kept.
constexpr uint32_t ToNative(uint32_t word, const NativeDisplay& d) {
    // Each channel is multiplied by alpha + 1, shifted down by 8, cut to the display's bit count
    // and moved into its field. At 8 bits, alpha 0x80 gives m = 129, and red 0xFF becomes 0xFF·129
    // >> 8 = 0x80.
    const uint32_t m = (word >> 24) + 1;
    const uint32_t red =
        ((((word & 0xFF0000) * m) >> 8) >> (24 - d.redBits) << d.redShift) & d.redMask;
    const uint32_t green =
        ((((word & 0xFF00) * m) >> 8) >> (16 - d.greenBits) << d.greenShift) & d.greenMask;
    const uint32_t blue =
        ((((word & 0xFF) * m) >> 8) >> (8 - d.blueBits) << d.blueShift) & d.blueMask;
    return (word & 0xFF000000) | red | green | blue;
}

static_assert(ToNative(0x80FF8040, kNativeArgb8888) == 0x80804020);
static_assert(FromNative(0xFF123456, kNativeArgb8888) == 0xFF123456);

// Fills runs with the run-length encoding of one row: byte i = min(pixels from i to the
// end of i's run of equal class, 255).
template <typename ClassOf> void EncodeRuns(uint8_t* runs, int width, ClassOf classOf) {
    // Walks from right to left so each byte builds on its right-hand neighbour: classes 0,0,1,1,1
    // give runs 2,1,3,2,1.
    int runLength = 0;
    for (int x = width - 1; x >= 0; --x) {
        runLength = (x == width - 1 || classOf(x) != classOf(x + 1)) ? 1 : runLength + 1;
        runs[x] = uint8_t(std::min(runLength, 255));
    }
}

// Three classes: fully transparent, fully opaque and partly transparent.
constexpr int AlphaClass(uint32_t pixel) {
    const uint32_t a = pixel >> 24;
    return a == 0 ? 0 : a == 255 ? 1 : 2;
}

uint64_t NextTextureKey() {
    // The counter is atomic, so images made on different threads still get distinct keys; keys
    // start at 1.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

} // namespace

MemoryImage::MemoryImage() : registry_(GetImageRegistry()), textureKey_(NextTextureKey()) {
    if (registry_) registry_->AddMemoryImage(*this);
}

MemoryImage::MemoryImage(const MemoryImage& other)
    : Image(other), bitsChangedCount_(other.bitsChangedCount_), forcedMode_(other.forcedMode_),
      hasTransparency_(other.hasTransparency_), hasAlpha_(other.hasAlpha_),
      volatile_(other.volatile_), purgeBits_(other.purgeBits_), wantPalette_(other.wantPalette_),
      nativeLayout_(other.nativeLayout_), bitsChanged_(other.bitsChanged_),
      registry_(GetImageRegistry()), textureKey_(NextTextureKey()) {
    const size_t pixelCount = size_t(width_) * size_t(height_);
    const auto copyOf = [](const auto& source, size_t count) {
        using Element = std::remove_reference_t<decltype(source[0])>;
        std::unique_ptr<Element[]> copy;
        if (source) {
            copy = std::make_unique<Element[]>(count);
            std::copy_n(source.get(), count, copy.get());
        }
        return copy;
    };
    // A palettised source leaves bits_ empty here, because the palette and indices copied below
    // are the picture. A source held only as a native copy is turned back into bits through its
    // own layout.
    if (!other.bits_.empty()) {
        bits_ = other.bits_;
    } else if (!other.colorTable_) {
        // Materialise into our own array so that the source stays as it is.
        AllocateBits();
        if (other.nativeAlphaData_)
            for (size_t i = 0; i < pixelCount; ++i)
                bits_[i] = FromNative(other.nativeAlphaData_[i], other.nativeLayout_);
    }
    colorTable_ = copyOf(other.colorTable_, 256);
    colorIndices_ = copyOf(other.colorIndices_, pixelCount);
    // The native copy has 256 entries when palettised and one per pixel otherwise. Expanded
    // colours are not copied; they are rebuilt when needed.
    nativeAlphaData_ = copyOf(other.nativeAlphaData_, other.colorTable_ ? 256 : pixelCount);
    alphaRuns_ = copyOf(other.alphaRuns_, pixelCount);
    additiveRuns_ = copyOf(other.additiveRuns_, pixelCount);
    if (registry_) registry_->AddMemoryImage(*this);
}

MemoryImage::~MemoryImage() {
    if (registry_ && registry_ == GetImageRegistry()) registry_->RemoveMemoryImage(*this);
}

bool MemoryImage::AllocateBits() {
    const size_t pixelCount = size_t(width_) * size_t(height_);
    // A fresh array: assigning into the old one would keep a larger image's capacity.
    bits_ = std::vector<uint32_t>(pixelCount + 1, 0);
    bits_[pixelCount] = kGuardWord;
    return true;
}

void MemoryImage::FreeDerived() {
    nativeAlphaData_.reset();
    alphaRuns_.reset();
    additiveRuns_.reset();
    expandedColors_.reset();
}

uint32_t* MemoryImage::GetPixels() {
    if (!bits_.empty()) return bits_.data();
    AllocateBits();
    const size_t pixelCount = size_t(width_) * size_t(height_);
    // A palettised image is expanded, then its palette, indices, 256-entry native copy and
    // expanded colours are freed, since they describe a form that no longer exists. A purged image
    // is rebuilt from its native copy, which stays valid. Otherwise the bits stay zero.
    if (colorTable_) {
        for (size_t i = 0; i < pixelCount; ++i)
            bits_[i] = colorTable_[colorIndices_[i]];
        colorIndices_.reset();
        colorTable_.reset();
        nativeAlphaData_.reset();
        expandedColors_.reset();
    } else if (nativeAlphaData_) {
        for (size_t i = 0; i < pixelCount; ++i)
            bits_[i] = FromNative(nativeAlphaData_[i], nativeLayout_);
    }
    return bits_.data();
}

bool MemoryImage::Create(int width, int height) {
    if (!IsValidSize(width, height)) return false;
    FreeBits();
    // Indices of the old size must not be expanded into the new one.
    colorTable_.reset();
    colorIndices_.reset();
    width_ = width;
    height_ = height;
    hasTransparency_ = true;
    hasAlpha_ = true;
    MarkPixelsChanged();
    return true;
}

bool MemoryImage::SetPixels(const uint32_t* bits, int width, int height, bool commitBits) {
    if (!bits_.empty() && bits == bits_.data()) return true;
    if (!IsValidSize(width, height)) return false;
    colorIndices_.reset();
    colorTable_.reset();
    // The array is reused when the size is unchanged; otherwise it is replaced by a fresh, zeroed
    // one.
    if (bits_.empty() || width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        AllocateBits();
    }
    const size_t pixelCount = size_t(width) * size_t(height);
    std::copy_n(bits, pixelCount, bits_.data());
    bits_[pixelCount] = kGuardWord;
    MarkPixelsChanged();
    if (commitBits) MaterialisePixels();
    return true;
}

bool MemoryImage::AdoptPixels(std::vector<uint32_t>&& bits, int width, int height,
                              bool commitBits) {
    // Checked before anything changes, so a refused call leaves both the image and bits untouched.
    if (!IsValidSize(width, height) || bits.size() != size_t(width) * size_t(height)) return false;
    colorIndices_.reset();
    colorTable_.reset();
    width_ = width;
    height_ = height;
    bits_ = std::move(bits);
    // Appended after the pixels; this may reallocate once if bits has no spare capacity.
    bits_.push_back(kGuardWord);
    MarkPixelsChanged();
    if (commitBits) MaterialisePixels();
    return true;
}

void MemoryImage::Clear() {
    uint32_t* pixels = GetPixels();
    std::fill_n(pixels, size_t(width_) * size_t(height_), 0u);
    MarkPixelsChanged();
}

void MemoryImage::MarkPixelsChanged() {
    ++bitsChangedCount_;
    bitsChanged_ = true;
    FreeDerived();
}

void MemoryImage::MaterialisePixels() {
    if (!bitsChanged_ || forcedMode_) return;
    hasAlpha_ = false;
    // Alpha 0 anywhere sets hasTransparency_, and any other alpha below 255 sets hasAlpha_. A
    // palette is scanned across all 256 entries, whether or not an index uses them. An image held
    // only as a native copy counts as transparent without a scan.
    const auto scan = [this](const uint32_t* words, size_t count) {
        hasTransparency_ = false;
        for (size_t i = 0; i < count; ++i) {
            const uint32_t a = words[i] >> 24;
            if (a == 0)
                hasTransparency_ = true;
            else if (a != 255)
                hasAlpha_ = true;
        }
    };
    if (!bits_.empty())
        scan(bits_.data(), size_t(width_) * size_t(height_));
    else if (colorTable_)
        scan(colorTable_.get(), 256);
    else
        hasTransparency_ = true;
    bitsChanged_ = false;
}

// forcedMode_ is not cleared anywhere in this file, so from here on MaterialisePixels stops
// recomputing the flags from the pixels.
void MemoryImage::SetSurfaceMode(bool hasTransparency, bool hasAlpha) {
    forcedMode_ = true;
    hasTransparency_ = hasTransparency;
    hasAlpha_ = hasAlpha;
}

const uint32_t* MemoryImage::GetPremultipliedCopy(const NativeDisplay& display) {
    // The cached copy is reused only if it was built for the same layout; MarkPixelsChanged frees
    // it whenever the pixels change.
    if (nativeAlphaData_ && nativeLayout_ == display) return nativeAlphaData_.get();
    MaterialisePixels();
    if (colorTable_) {
        nativeAlphaData_ = std::make_unique<uint32_t[]>(256);
        for (int i = 0; i < 256; ++i)
            nativeAlphaData_[i] = ToNative(colorTable_[i], display);
    } else {
        const uint32_t* pixels = GetPixels();
        const size_t pixelCount = size_t(width_) * size_t(height_);
        nativeAlphaData_ = std::make_unique<uint32_t[]>(pixelCount);
        for (size_t i = 0; i < pixelCount; ++i)
            nativeAlphaData_[i] = ToNative(pixels[i], display);
    }
    nativeLayout_ = display;
    // Additive runs are read from the native words, so they go stale as soon as those words are
    // rebuilt.
    additiveRuns_.reset();
    return nativeAlphaData_.get();
}

const uint8_t* MemoryImage::GetAlphaRuns() {
    MaterialisePixels();
    if (alphaRuns_) return alphaRuns_.get();
    // A freshly created image has no form yet, so GetPixels makes its zeroed bits first.
    if (bits_.empty() && !colorTable_ && !nativeAlphaData_) GetPixels();
    alphaRuns_ = std::make_unique<uint8_t[]>(size_t(width_) * size_t(height_));
    for (int y = 0; y < height_; ++y) {
        const size_t row = size_t(y) * size_t(width_);
        uint8_t* runs = alphaRuns_.get() + row;
        if (!bits_.empty()) {
            const uint32_t* pixels = bits_.data() + row;
            EncodeRuns(runs, width_, [&](int x) { return AlphaClass(pixels[x]); });
        } else if (colorTable_) {
            const uint8_t* indices = colorIndices_.get() + row;
            EncodeRuns(runs, width_, [&](int x) { return AlphaClass(colorTable_[indices[x]]); });
        } else {
            const uint32_t* native = nativeAlphaData_.get() + row;
            EncodeRuns(runs, width_, [&](int x) { return AlphaClass(native[x]); });
        }
    }
    return alphaRuns_.get();
}

const uint32_t* MemoryImage::GetExpandedColors() {
    if (!colorTable_) return nullptr;
    if (!expandedColors_) {
        const int pixelCount = width_ * height_; // within the image size limit
        expandedColors_ = std::make_unique<uint32_t[]>(size_t(pixelCount));
        if (const detail::KernelLevel* kernels = detail::ActiveKernelLevel())
            kernels->expandPalette(expandedColors_.get(), colorIndices_.get(), colorTable_.get(),
                                   pixelCount);
        else
            for (int i = 0; i < pixelCount; ++i)
                expandedColors_[size_t(i)] = colorTable_[colorIndices_[size_t(i)]];
    }
    return expandedColors_.get();
}

const uint8_t* MemoryImage::GetAdditiveRuns(const NativeDisplay& display) {
    // Taken before GetPremultipliedCopy, because that call would rebuild the copy and make the
    // layouts match.
    const bool layoutChanged = !nativeAlphaData_ || !(nativeLayout_ == display);
    const uint32_t* native = GetPremultipliedCopy(display);
    if (additiveRuns_ && !layoutChanged) return additiveRuns_.get();
    additiveRuns_ = std::make_unique<uint8_t[]>(size_t(width_) * size_t(height_));
    for (int y = 0; y < height_; ++y) {
        const size_t row = size_t(y) * size_t(width_);
        const auto nativeAt = [&](int x) {
            // A palettised image's native copy has only 256 entries, so it is reached through the
            // pixel's index.
            return colorTable_ ? native[colorIndices_[row + size_t(x)]] : native[row + size_t(x)];
        };
        EncodeRuns(additiveRuns_.get() + row, width_,
                   [&](int x) { return (nativeAt(x) & 0xFFFFFF) != 0; });
    }
    return additiveRuns_.get();
}

void MemoryImage::DropPixels() {
    // Remembered so that Reinitialise drops the pixels again. The native copy in the current
    // display's layout is built first, so the picture survives the freeing.
    purgeBits_ = true;
    if (!bits_.empty() || colorIndices_) {
        GetPremultipliedCopy(CurrentNativeDisplay());
        FreeBits();
    }
}

void MemoryImage::DropSoftwareCaches() {
    DropNativeCopy();
    alphaRuns_.reset();
    expandedColors_.reset();
}

void MemoryImage::DropNativeCopy() {
    // When neither bits nor indices exist, the native copy is the only form, so the pixels are
    // rebuilt from it before it is freed.
    if (bits_.empty() && !colorIndices_) GetPixels();
    nativeAlphaData_.reset();
    additiveRuns_.reset();
}

void MemoryImage::DropTextureCaches() {
    if (ImageRegistry* registry = GetImageRegistry()) registry->DropTextureData(*this);
}

void MemoryImage::DropExtraCaches() {
    DropSoftwareCaches();
    DropTextureCaches();
}

void MemoryImage::Reinitialise() {
    if (wantPalette_) ConvertToPalette();
    if (purgeBits_) DropPixels();
}

bool MemoryImage::ConvertToPalette() {
    MaterialisePixels();
    if (colorTable_) return true;
    const uint32_t* pixels = GetPixels();
    const size_t pixelCount = size_t(width_) * size_t(height_);
    auto indices = std::make_unique<uint8_t[]>(pixelCount);
    auto table = std::make_unique<uint32_t[]>(256);
    // Distinct values kept sorted for the lookup, each with its palette index.
    uint32_t sortedValues[256];
    uint8_t sortedIndex[256];
    int colorCount = 0;
    // Builds an exact palette: indices follow the order of first appearance, and a sorted list of
    // the colours seen so far allows a binary search. Pixels A,A,B,A get indices 0,0,1,0: the
    // second A through the same-as-previous shortcut, the last A through the search.
    for (size_t i = 0; i < pixelCount; ++i) {
        const uint32_t value = pixels[i];
        if (i > 0 && value == pixels[i - 1]) {
            indices[i] = indices[i - 1];
            continue;
        }
        const uint32_t* at = std::lower_bound(sortedValues, sortedValues + colorCount, value);
        const int pos = int(at - sortedValues);
        if (pos < colorCount && sortedValues[pos] == value) {
            indices[i] = sortedIndex[pos];
            continue;
        }
        // A 257th distinct colour ends the attempt. The partial arrays are freed, the plain bits
        // stay, and setting wantPalette_ to false stops Reinitialise from retrying.
        if (colorCount == 256) {
            wantPalette_ = false;
            return false;
        }
        std::memmove(sortedValues + pos + 1, sortedValues + pos,
                     size_t(colorCount - pos) * sizeof(uint32_t));
        std::memmove(sortedIndex + pos + 1, sortedIndex + pos, size_t(colorCount - pos));
        sortedValues[pos] = value;
        sortedIndex[pos] = uint8_t(colorCount);
        table[colorCount] = value;
        indices[i] = uint8_t(colorCount);
        ++colorCount;
    }
    colorTable_ = std::move(table);
    colorIndices_ = std::move(indices);
    FreeBits();
    // The per-pixel native copy and the additive runs are dropped, since a palettised image's
    // native copy must have 256 entries. Table entries past colorCount stay 0.
    nativeAlphaData_.reset();
    additiveRuns_.reset();
    wantPalette_ = true;
    return true;
}

} // namespace Quilo
