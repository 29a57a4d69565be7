// ByteReader: bounds-checked reading of little- and big-endian fields from a byte span,
// shared by the sound file readers. Every read past the end fails (returns false) and
// leaves the reader where it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace Quilo {

class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> source) : bytes(source) {}

    size_t Offset() const { return offset; }
    size_t Remaining() const { return bytes.size() - offset; }
    bool AtEnd() const { return offset >= bytes.size(); }

    bool Skip(size_t count) {
        if (count > Remaining()) return false;
        offset += count;
        return true;
    }
    bool SeekTo(size_t position) {
        if (position > bytes.size()) return false;
        offset = position;
        return true;
    }
    // The next count bytes, consumed; an empty span when fewer remain (check count).
    std::span<const uint8_t> Take(size_t count) {
        if (count > Remaining()) return {};
        const auto taken = bytes.subspan(offset, count);
        offset += count;
        return taken;
    }
    bool Tag(const char (&tag)[5]) {
        if (Remaining() < 4 || std::memcmp(bytes.data() + offset, tag, 4) != 0) return false;
        offset += 4;
        return true;
    }
    bool Le16(uint16_t& value) { return Field(2, false, value); }
    bool Le32(uint32_t& value) { return Field(4, false, value); }
    bool Le64(uint64_t& value) { return Field(8, false, value); }
    bool Be32(uint32_t& value) { return Field(4, true, value); }

  private:
    template <typename T> bool Field(size_t size, bool bigEndian, T& value) {
        if (size > Remaining()) return false;
        T v = 0;
        for (size_t i = 0; i < size; ++i) {
            const size_t at = bigEndian ? offset + i : offset + size - 1 - i;
            v = static_cast<T>((v << 8) | bytes[at]);
        }
        value = v;
        offset += size;
        return true;
    }

    std::span<const uint8_t> bytes;
    size_t offset = 0;
};

} // namespace Quilo
