// GIF87a/GIF89a: the first image of the file, its own size, its local colour table or the
// global one, the transparent index as transparent black. Pixel data that ends early
// leaves the remaining pixels transparent black; extra data is ignored.
#include "graphics/ImageReaders_internal.h"

#include <array>
#include <cstring>

namespace Quilo::ImageLib::detail {

namespace {

// GIF limits LZW codes to 12 bits, so the string table holds at most 4096 entries.
constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;
constexpr uint32_t kOpaque = 0xFF000000;

// Buffered bytes from the file layer.
class ByteStream {
  public:
    explicit ByteStream(PakFile* file) : file_(file) {}

    // A zero-length read ends the stream for this call; the next call tries to read again.
    bool Next(uint8_t& byte) {
        if (position_ == length_) {
            length_ = PakRead(buffer_.data(), 1, buffer_.size(), file_);
            position_ = 0;
            if (length_ == 0) return false;
        }
        byte = buffer_[position_++];
        return true;
    }

    bool Read(uint8_t* out, size_t count) {
        for (size_t i = 0; i < count; ++i)
            if (!Next(out[i])) return false;
        return true;
    }

    bool ReadWord(int& value) {
        uint8_t bytes[2];
        if (!Read(bytes, 2)) return false;
        // Little-endian: bytes 0x40 0x01 give 320.
        value = bytes[0] | bytes[1] << 8;
        return true;
    }

    // Skips data sub-blocks up to and including the empty one that ends them.
    bool SkipSubBlocks() {
        uint8_t size = 0;
        uint8_t ignored = 0;
        for (;;) {
            if (!Next(size)) return false;
            if (size == 0) return true;
            for (int i = 0; i < size; ++i)
                if (!Next(ignored)) return false;
        }
    }

  private:
    PakFile* file_;
    std::array<uint8_t, 4096> buffer_{};
    size_t length_ = 0;
    size_t position_ = 0;
};

struct Palette {
    std::array<uint32_t, 256> colors{};
    int size = 0;
};

bool ReadPalette(ByteStream& in, uint8_t packed, Palette& palette) {
    // The low three bits n give 2^(n+1) entries: 5 gives 64 colours, stored opaque as 0xAARRGGBB.
    palette.size = 1 << ((packed & 7) + 1);
    for (int i = 0; i < palette.size; ++i) {
        uint8_t rgb[3];
        if (!in.Read(rgb, 3)) return false;
        palette.colors[size_t(i)] =
            kOpaque | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
    }
    return true;
}

// LZW codes packed least significant bit first into sub-blocks of up to 255 bytes.
class CodeReader {
  public:
    explicit CodeReader(ByteStream& in) : in_(in) {}

    // Bytes fill from the low end; at most width + 7 bits are held, under 20, so the 32-bit buffer
    // never overflows.
    bool Next(int width, int& code) {
        while (bitCount_ < width) {
            uint8_t byte = 0;
            if (!NextDataByte(byte)) return false;
            bits_ |= uint32_t(byte) << bitCount_;
            bitCount_ += 8;
        }
        code = int(bits_ & ((1u << width) - 1));
        bits_ >>= width;
        bitCount_ -= width;
        return true;
    }

  private:
    // A zero-size block or the end of the stream sets ended_, and from then on no further byte is
    // read.
    bool NextDataByte(uint8_t& byte) {
        if (ended_) return false;
        if (blockLeft_ == 0) {
            if (!in_.Next(blockLeft_) || blockLeft_ == 0) {
                ended_ = true;
                return false;
            }
        }
        --blockLeft_;
        if (!in_.Next(byte)) {
            ended_ = true;
            return false;
        }
        return true;
    }

    ByteStream& in_;
    uint32_t bits_ = 0;
    int bitCount_ = 0;
    uint8_t blockLeft_ = 0;
    bool ended_ = false;
};

// Rows in the order the pixel data fills them.
std::vector<int> RowOrder(int height, bool interlaced) {
    // Interlaced passes take every 8th row from 0, every 8th from 4, every 4th from 2, then every
    // 2nd from 1: height 5 gives 0, 4, 2, 1, 3.
    std::vector<int> rows;
    rows.reserve(size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    constexpr struct { int first, step; } kPasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    for (const auto& pass : kPasses)
        for (int y = pass.first; y < height; y += pass.step)
            rows.push_back(y);
    return rows;
}

// Decodes the pixel data into the image; stops quietly where the data ends or breaks.
void DecodePixels(ByteStream& in, int minCodeSize, const Palette& palette, int transparent,
                  bool interlaced, LoadedImage& image) {
    const std::vector<int> rows = RowOrder(image.height, interlaced);
    const size_t total = image.bits.size();
    size_t written = 0;
    const auto emit = [&](int index) {
        // written counts pixels in fill order; rows maps the order to the real row: with width 10
        // and interlaced height 20, written 23 is fill row 2, real row 16, column 3.
        const size_t row = written / size_t(image.width);
        const size_t column = written % size_t(image.width);
        // The transparent index becomes 0, transparent black; an index past the palette, or any
        // index when no palette was read, becomes opaque black.
        const uint32_t color = index == transparent   ? 0
                               : index < palette.size ? palette.colors[size_t(index)]
                                                      : kOpaque;
        image.bits[size_t(rows[row]) * size_t(image.width) + column] = color;
        ++written;
    };

    // With minCodeSize 8, clear is 256, end of data 257, the first free entry 258, and codes start
    // 9 bits wide.
    const int clear = 1 << minCodeSize;
    const int endOfData = clear + 1;
    std::array<uint16_t, kTableSize> prefix{};
    std::array<uint8_t, kTableSize> suffix{};
    // One slot more than the table: the longest chain plus the extra first byte pushed for a code
    // not yet defined.
    std::array<uint8_t, kTableSize + 1> stack{};
    int width = minCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    int firstOfPrevious = 0;
    CodeReader codes(in);
    int code = 0;
    while (written < total && codes.Next(width, code)) {
        if (code == clear) {
            width = minCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == endOfData) return;
        // Right after a clear, only a literal code below clear can start a string.
        if (previous < 0) {
            if (code > clear) return; // no string to extend yet
            emit(code);
            previous = firstOfPrevious = code;
            continue;
        }
        const int incoming = code;
        size_t depth = 0;
        // code equal to next is the entry this very step defines; anything larger cannot be
        // decoded, so decoding stops there.
        if (code >= next) {
            if (code > next) return; // a code the table does not hold yet
            // The string being defined: the previous one plus its own first byte.
            stack[depth++] = uint8_t(firstOfPrevious);
            code = previous;
        }
        // Follows prefix links back to a literal, pushing suffix bytes, so the stack pops the
        // string in order.
        while (code > clear) {
            stack[depth++] = suffix[size_t(code)];
            code = prefix[size_t(code)];
        }
        stack[depth++] = uint8_t(code);
        // The literal at the root is the current string's first byte, used for the new entry and
        // for the next undefined-code case.
        firstOfPrevious = code;
        while (depth > 0 && written < total)
            emit(stack[--depth]);
        // Once all 4096 entries exist no more are added, and codes stay 12 bits until a clear.
        if (next < kTableSize) {
            prefix[size_t(next)] = uint16_t(previous);
            suffix[size_t(next)] = uint8_t(firstOfPrevious);
            ++next;
            // Width grows when next reaches 2^width: at 9 bits, next becoming 512 switches to
            // 10-bit codes.
            if (next >= 1 << width && width < kMaxCodeBits) ++width;
        }
        previous = incoming;
    }
}

} // namespace

std::unique_ptr<LoadedImage> ReadGif(const std::string& path) {
    // The handle closes the file on every return path.
    PakFileHandle file(PakOpen(path, "rb"));
    if (!file) return nullptr;
    ByteStream in(file.get());
    uint8_t signature[6];
    if (!in.Read(signature, 6) ||
        (std::memcmp(signature, "GIF87", 5) != 0 && std::memcmp(signature, "GIF89", 5) != 0))
        return nullptr;

    int screenWidth = 0;
    int screenHeight = 0;
    uint8_t screen[3]; // packed, background, aspect
    if (!in.ReadWord(screenWidth) || !in.ReadWord(screenHeight) || !in.Read(screen, 3))
        return nullptr;
    Palette global;
    // Without a global table, global.size stays 0.
    if ((screen[0] & 0x80) && !ReadPalette(in, screen[0], global)) return nullptr;

    int transparent = -1;
    // Extension blocks are skipped until the image descriptor; the trailer or any other byte gives
    // null.
    for (;;) {
        uint8_t introducer = 0;
        if (!in.Next(introducer)) return nullptr;
        if (introducer == ',') break;
        if (introducer != '!') return nullptr; // the trailer, or not a block at all
        uint8_t label = 0;
        if (!in.Next(label)) return nullptr;
        // In the graphic control extension, bit 0 of the first byte flags transparency and the
        // fourth byte holds the index; a later one overrides an earlier one.
        if (label == 0xF9) {
            uint8_t size = 0;
            uint8_t control[255];
            if (!in.Next(size) || !in.Read(control, size)) return nullptr;
            if (size >= 4 && (control[0] & 1)) transparent = control[3];
            // Otherwise SkipSubBlocks consumes any remaining sub-blocks and the terminator.
            if (size == 0) continue; // that empty block already ended the extension
        }
        if (!in.SkipSubBlocks()) return nullptr;
    }

    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    uint8_t packed = 0;
    if (!in.ReadWord(left) || !in.ReadWord(top) || !in.ReadWord(width) || !in.ReadWord(height) ||
        !in.Next(packed))
        return nullptr;
    if (width == 0 || height == 0) return nullptr;
    Palette local;
    if ((packed & 0x80) && !ReadPalette(in, packed, local)) return nullptr;
    // A local colour table, when present, replaces the global one for this image.
    const Palette& palette = (packed & 0x80) ? local : global;

    uint8_t minCodeSize = 0;
    // The first code width, minCodeSize + 1, must not exceed the 12-bit limit.
    if (!in.Next(minCodeSize) || minCodeSize >= kMaxCodeBits) return nullptr;
    auto image = NewImage(width, height);
    if (!image) return nullptr;
    // Decoding errors are not reported: the image is returned with whatever pixels were decoded.
    DecodePixels(in, minCodeSize, palette, transparent, (packed & 0x40) != 0, *image);
    return image;
}

} // namespace Quilo::ImageLib::detail
