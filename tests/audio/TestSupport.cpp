/*
 * Implements the audio tests' helpers: reading and writing whole files, a self-contained SHA-256
 * that returns lower-case hex, a parser for a corpus's tab-separated expected.tsv, and a builder
 * for 16-bit PCM WAVE files. The WAVE builder writes into a buffer that already has its final
 * size. The functions share no state and can be called in any order.
 */
#include "TestSupport.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Quilo::test {

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Copies the whole stream byte by byte; a file that cannot be opened gives an empty vector,
    // which callers assert against.
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Sha256Hex(std::span<const uint8_t> bytes) {
    static constexpr std::array<uint32_t, 64> k = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
        0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
        0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
        0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
        0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
        0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
        0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
        0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
        0xc67178f2};
    std::array<uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    // Padding is a 0x80 byte, then zeros until the length is 56 modulo 64, then the bit length as
    // 8 big-endian bytes. An empty input becomes one 64-byte block; a 56-byte input needs a second
    // block: 57 + 63 zeros + 8 = 128.
    std::vector<uint8_t> message(bytes.begin(), bytes.end());
    const uint64_t bitLength = static_cast<uint64_t>(bytes.size()) * 8;
    message.push_back(0x80);
    while (message.size() % 64 != 56)
        message.push_back(0);
    for (int i = 7; i >= 0; --i)
        message.push_back(static_cast<uint8_t>(bitLength >> (8 * i)));
    // Right rotation. Every call here uses an n between 2 and 25, so neither shift is by 0 or 32.
    auto rotr = [](uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
    for (size_t block = 0; block < message.size(); block += 64) {
        std::array<uint32_t, 64> w{};
        // Each block's 16 words are read big-endian, then extended to 64 words from earlier ones.
        for (int i = 0; i < 16; ++i) {
            const uint8_t* p = &message[block + 4 * i];
            w[i] = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
        }
        for (int i = 16; i < 64; ++i) {
            const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // The rounds work on a copy of the state. Each round shifts v's eight words down one
        // place, with new values entering at positions 0 and 4.
        auto v = h;
        for (int i = 0; i < 64; ++i) {
            const uint32_t s1 = rotr(v[4], 6) ^ rotr(v[4], 11) ^ rotr(v[4], 25);
            const uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
            const uint32_t t1 = v[7] + s1 + ch + k[i] + w[i];
            const uint32_t s0 = rotr(v[0], 2) ^ rotr(v[0], 13) ^ rotr(v[0], 22);
            const uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            v = {t1 + s0 + maj, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
        }
        // Each block's result is added into the running state, so blocks must be processed in
        // order.
        for (int i = 0; i < 8; ++i)
            h[i] += v[i];
    }
    std::string hex;
    // Each state word prints as 8 hex digits, giving 64 characters in all; part leaves room for
    // the terminating nul.
    for (const uint32_t word : h) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", word);
        hex += part;
    }
    return hex;
}

std::vector<ExpectedSound> ReadExpectations(const std::string& formatFolder) {
    std::ifstream in(formatFolder + "/expected.tsv");
    std::vector<ExpectedSound> rows;
    std::string line;
    // The first line is a header and is discarded; a missing file yields no rows.
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');)
            cells.push_back(cell);
        // Short rows are padded with empty cells so indexing up to 7 never runs past the end;
        // cells after the ninth are dropped.
        cells.resize(9);
        ExpectedSound row;
        row.file = cells[0];
        row.expect = cells[1];
        // Numbers are parsed only for "sound" rows. On those rows, std::stoi and std::stoul throw
        // on an empty or non-numeric cell, which fails the test.
        if (row.expect == "sound") {
            row.channels = std::stoi(cells[2]);
            row.rate = std::stoi(cells[3]);
            row.bits = std::stoi(cells[4]);
            row.pcmBytes = std::stoul(cells[5]);
        }
        // The hash and expected-file cells are copied for every row and are empty when absent.
        row.pcmSha256 = cells[6];
        row.expectedFile = cells[7];
        rows.push_back(row);
    }
    return rows;
}

void WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    // Creates missing parent folders, then truncates any existing file before writing.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> MakeWave(const std::vector<int16_t>& frames, int rate, int channels) {
    // Written into a file of its final size: growing it piece by piece made GCC 12 warn
    // (-Wstringop-overflow) about the first insert into the empty vector.
    const auto dataSize = static_cast<uint32_t>(frames.size() * 2);
    // Sized once to 44 header bytes plus the data, so put and tag write by index and at ends
    // exactly at out.size().
    std::vector<uint8_t> out(44 + size_t{dataSize});
    size_t at = 0;
    // Writes the low size bytes of v, least significant first: put(16, 2) writes 0x10 and then
    // 0x00.
    auto put = [&out, &at](uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            out[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    // Copies exactly four characters, so the tag's terminating nul is not written.
    auto tag = [&out, &at](const char* t) {
        std::copy(t, t + 4, out.begin() + std::ptrdiff_t(at));
        at += 4;
    };
    tag("RIFF");
    put(36 + dataSize, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    // Format tag 1, channels and rate follow; the byte rate and block align assume 2 bytes per
    // sample.
    put(1, 2);
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate * channels * 2), 4);
    put(static_cast<uint32_t>(channels * 2), 2);
    put(16, 2);
    tag("data");
    put(dataSize, 4);
    // Samples go out as little-endian two's complement, so -1 becomes FF FF.
    for (const int16_t s : frames)
        put(static_cast<uint16_t>(s), 2);
    return out;
}

} // namespace Quilo::test
