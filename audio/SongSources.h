// Streamed song sources for the music library: ".ogg", ".wav" and ".mp3" songs decoded a
// piece at a time from loose files, and tracker modules rendered from a memory copy.
// Each open function returns null (and logs why) when the file is missing or cannot be
// decoded. The mixer owns a source once it has one and calls it from its feeder only.
#pragma once

#include "platform/AudioStreamSource.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Quilo {

std::unique_ptr<AudioStreamSource> OpenOggSong(const std::string& path);
// PCM WAVE files of 8, 16, 24 or 32 bits, played at 16 bits.
std::unique_ptr<AudioStreamSource> OpenWaveSong(const std::string& path);
std::unique_ptr<AudioStreamSource> OpenMp3Song(const std::string& path);

// A tracker module, rendered as 44100 Hz stereo. Its positions (Seek) are orders.
class ModuleSong : public AudioStreamSource {
  public:
    // Amplification, 50 = as composed (0 .. 100); safe to call from any thread.
    void SetAmplification(int amplification) { pendingAmplification.store(amplification); }

  protected:
    std::atomic<int> pendingAmplification{50};
};

std::unique_ptr<ModuleSong> OpenModuleSong(std::span<const uint8_t> bytes);

} // namespace Quilo
