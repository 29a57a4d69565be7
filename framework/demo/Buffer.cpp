/*
 * Implements the bit-level writes and reads of Buffer: every wider value, byte run and string goes
 * through WriteBits or ReadBits one bit at a time. Writing grows the byte array a byte at a time,
 * and reading stops at BitLength, flagging the overrun so later reads return zero.
 */
#include "framework/demo/Buffer.h"

#include <algorithm>
#include <cassert>

namespace Quilo {

Buffer::Buffer(std::span<const uint8_t> bytes)
    : bytes_(bytes.begin(), bytes.end()), loadedBits_(bytes.size() * 8) {}

void Buffer::WriteBits(uint32_t value, int count) {
    assert(count >= 0 && count <= 32 && "a bit field holds at most 32 bits");
    for (int i = 0; i < count; ++i, ++writeBit_) {
        const size_t byte = writeBit_ / 8;
        if (byte >= bytes_.size()) bytes_.push_back(0);
        const uint8_t mask = uint8_t(1u << (writeBit_ % 8));
        if ((value >> i) & 1u) {
            bytes_[byte] |= mask;
        } else {
            // Clearing as well as setting is needed because the write position starts at bit 0
            // even over loaded bytes, so a write overwrites whatever bits were there.
            bytes_[byte] &= uint8_t(~mask);
        }
    }
}

void Buffer::WriteString(const std::string& text) {
    // A 70000-byte text writes length 65535 and only the first 65535 bytes, so ReadString reads
    // back exactly what the length field says.
    const size_t length = std::min<size_t>(text.size(), UINT16_MAX);
    WriteShort(uint16_t(length));
    WriteBytes({reinterpret_cast<const uint8_t*>(text.data()), length});
}

void Buffer::WriteBytes(std::span<const uint8_t> bytes) {
    for (const uint8_t byte : bytes)
        WriteByte(byte);
}

uint32_t Buffer::ReadBits(int count) {
    assert(count >= 0 && count <= 32 && "a bit field holds at most 32 bits");
    uint32_t value = 0;
    for (int i = 0; i < count; ++i, ++readBit_) {
        if (readBit_ >= BitLength()) {
            overrun_ = true;
            // Clamped to the end so every later read also stops at once, returning zero.
            readBit_ = BitLength();
            return value;
        }
        if ((bytes_[readBit_ / 8] >> (readBit_ % 8)) & 1u) value |= 1u << i;
    }
    return value;
}

int32_t Buffer::ReadSignedBits(int count) {
    assert(count >= 1 && count <= 32 && "a signed field has a sign bit");
    const uint32_t value = ReadBits(count);
    // Sign extension, e.g. count 4 reading 0b1010 (10): bit 3 is set, so the result is 10 |
    // 0xFFFFFFF0, which is -6. It is skipped at 32 bits, where the shift would be undefined and
    // the sign bit is already in place.
    if (count < 32 && (value >> (count - 1)) & 1u) return int32_t(value | (~0u << count));
    return int32_t(value);
}

std::string Buffer::ReadString() {
    const std::vector<uint8_t> bytes = ReadBytes(ReadShort());
    return {bytes.begin(), bytes.end()};
}

std::vector<uint8_t> Buffer::ReadBytes(size_t count) {
    // Never more than the stream still holds, whatever a length field claims.
    const size_t available = (BitLength() - std::min(readBit_, BitLength())) / 8;
    std::vector<uint8_t> bytes;
    bytes.reserve(std::min(count, available));
    for (size_t i = 0; i < count && !overrun_; ++i) {
        const uint8_t byte = ReadByte();
        if (!overrun_) bytes.push_back(byte);
    }
    return bytes;
}

} // namespace Quilo
