// Reads the little-endian fields of the Windows picture files the generator writes, with
// bounds checks, so a short file fails the test instead of reading past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

inline uint32_t Read16(const std::vector<uint8_t>& bytes, std::size_t at) {
    return uint32_t(bytes.at(at)) | uint32_t(bytes.at(at + 1)) << 8;
}

inline uint32_t Read32(const std::vector<uint8_t>& bytes, std::size_t at) {
    return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

} // namespace assetgen
