// Buffer: the bit stream that demo files are made of. Values are written lowest bit first
// into a growable byte array (bit k of the stream is bit k % 8 of byte k / 8) and read back
// in the same order from a separate read position. Multi-byte values are little-endian and
// need not be byte-aligned. A read past the end returns zero bits and sets Overrun(), so a
// damaged stream can be read to its end without checks at every step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Quilo {

class Buffer {
  public:
    Buffer() = default;
    // A buffer holding `bytes` to be read from the start.
    explicit Buffer(std::span<const uint8_t> bytes);

    // The lowest `count` bits of `value` (count 0..32).
    void WriteBits(uint32_t value, int count);
    void WriteBoolean(bool value) { WriteBits(value ? 1 : 0, 8); }
    void WriteByte(uint8_t value) { WriteBits(value, 8); }
    void WriteShort(uint16_t value) { WriteBits(value, 16); }
    void WriteLong(uint32_t value) { WriteBits(value, 32); }
    // A 16-bit length, then the bytes (texts longer than 65535 bytes are cut).
    void WriteString(const std::string& text);
    void WriteBytes(std::span<const uint8_t> bytes);

    // The next `count` bits (count 0..32); zero bits past the end.
    uint32_t ReadBits(int count);
    // `count` bits, the last of them taken as the sign (count 1..32).
    int32_t ReadSignedBits(int count);
    bool ReadBoolean() { return ReadBits(8) != 0; }
    uint8_t ReadByte() { return uint8_t(ReadBits(8)); }
    uint16_t ReadShort() { return uint16_t(ReadBits(16)); }
    uint32_t ReadLong() { return ReadBits(32); }
    std::string ReadString();
    // Up to `count` bytes; fewer (and Overrun set) when the stream ends first.
    std::vector<uint8_t> ReadBytes(size_t count);

    // True when the read position has reached the end of the stream.
    bool AtEnd() const { return readBit_ >= BitLength(); }
    // True once a read went past the end (it returned zero bits).
    bool Overrun() const { return overrun_; }
    // The stream's length in bits: what was written or loaded, whichever is longer.
    size_t BitLength() const { return std::max(writeBit_, loadedBits_); }
    // The bytes written or loaded; the last byte is padded with zero bits.
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    size_t ReadPosition() const { return readBit_; }

  private:
    std::vector<uint8_t> bytes_;
    size_t writeBit_ = 0;
    size_t readBit_ = 0;
    size_t loadedBits_ = 0;
    bool overrun_ = false;
};

} // namespace Quilo
