// A fresh temporary folder that is also the working folder for the life of the object
// (sound names are relative to it), removed afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Quilo::test {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    // Writes bytes to a file below the folder, creating its parents.
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const;

  private:
    std::filesystem::path previous;
    std::filesystem::path path;
};

// A 16-bit PCM WAVE file of the given frames.
std::vector<uint8_t> MakeWave(const std::vector<int16_t>& frames, int rate, int channels = 1);

} // namespace Quilo::test
