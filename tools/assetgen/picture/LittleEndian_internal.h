// Appends the little-endian 16- and 32-bit fields of the Windows picture files the
// generator writes (icons, bitmaps).
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen::detail {

inline void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

} // namespace assetgen::detail
