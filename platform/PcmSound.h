// PcmSound: a block of decoded PCM samples and its layout, as the sound readers produce
// it and the mixer plays it. Samples are interleaved little-endian frames: 8-bit
// unsigned, or 16-, 24- or 32-bit signed. The mixer shares one PcmSound between all
// voices playing it (std::shared_ptr<const PcmSound>) and never copies the samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quilo {

struct PcmFormat {
    int channels = 1;
    int sampleRate = 22050;
    int bitsPerSample = 16;

    constexpr int BlockAlign() const { return channels * bitsPerSample / 8; }
    // What the mixer can play: 1 or 2 channels, 8/16/24/32 bits, 1 Hz .. 1 MHz.
    constexpr bool IsPlayable() const {
        return (channels == 1 || channels == 2) &&
               (bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 ||
                bitsPerSample == 32) &&
               sampleRate > 0 && sampleRate <= 1000000;
    }
};

struct PcmSound {
    PcmFormat format;
    std::vector<uint8_t> samples;

    size_t FrameCount() const {
        return format.BlockAlign() > 0 ? samples.size() / format.BlockAlign() : 0;
    }
};

} // namespace Quilo
