// SHA-256 of a byte string as lower-case hex, for comparing decoded pixels with the
// checksums the reader corpora publish.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quilo::testing {

std::string Sha256Hex(const std::vector<uint8_t>& bytes);

} // namespace Quilo::testing
