// Helpers shared by the audio tests: file reading and writing, small WAVE files, the
// shared corpora's expectations and a SHA-256 digest for the expected results given by
// hash only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Quilo::test {

std::vector<uint8_t> ReadBytes(const std::string& path);
// Writes bytes to a file, creating its parent folders.
void WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);
// A 16-bit PCM WAVE file of the given frames.
std::vector<uint8_t> MakeWave(const std::vector<int16_t>& frames, int rate, int channels = 1);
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
