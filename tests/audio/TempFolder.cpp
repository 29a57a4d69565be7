/*
 * Creates a uniquely named temporary folder and makes it the working folder for the object's
 * lifetime; the destructor restores the previous working folder and deletes the tree. The file
 * also builds 16-bit little-endian PCM WAVE files in memory.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace Quilo::test {

// The previous working folder is captured in the initializer, before the change below, so the
// destructor can return to it.
TempFolder::TempFolder() : previous(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zubbos-audio-XXXXXX").string();
    // mkdtemp creates the folder and rewrites the trailing XXXXXX in place with unique characters,
    // so pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
    std::filesystem::current_path(path);
}

TempFolder::~TempFolder() {
    std::error_code error;
    // The error_code overloads keep the destructor from throwing. The working folder is left
    // first, so the folder being removed is not the current one.
    std::filesystem::current_path(previous, error);
    std::filesystem::remove_all(path, error);
}

void TempFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const auto file = path / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> MakeWave(const std::vector<int16_t>& frames, int rate, int channels) {
    std::vector<uint8_t> out;
    auto put = [&out](uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
    // Counts two bytes per element of frames, whatever the channel count. The RIFF size 36 +
    // dataSize is the 44-byte header minus its first 8 bytes.
    const auto dataSize = static_cast<uint32_t>(frames.size() * 2);
    tag("RIFF");
    put(36 + dataSize, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(rate), 4);
    // Byte rate and block align for 2-byte samples: mono at 8000 Hz gives 16000 and 2.
    put(static_cast<uint32_t>(rate * channels * 2), 4);
    put(static_cast<uint32_t>(channels * 2), 2);
    put(16, 2);
    tag("data");
    put(dataSize, 4);
    for (const int16_t s : frames)
        put(static_cast<uint16_t>(s), 2);
    return out;
}

} // namespace Quilo::test
