// Helpers shared by the audio tests: file reading, the shared corpora's expectations and
// a SHA-256 digest for the expected results given by hash only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Quilo::test {

std::vector<uint8_t> ReadBytes(const std::string& path);
std::string Sha256Hex(std::span<const uint8_t> bytes);

// One row of a sound corpus's expected.tsv.
struct ExpectedSound {
    std::string file;
    std::string expect; // "sound", "none" or "unspecified"
    int channels = 0;
    int rate = 0;
    int bits = 0;
    size_t pcmBytes = 0;
    std::string pcmSha256;
    std::string expectedFile;
};
std::vector<ExpectedSound> ReadExpectations(const std::string& formatFolder);

} // namespace Quilo::test
