// AudioStreamSource: a sound decoded a piece at a time while it plays (music). The mixer
// owns the source and calls it only from its stream feeder (never from the audio
// callback), one call at a time; decoding errors end the stream (Read returns 0).
#pragma once

#include <cstddef>
#include <cstdint>

namespace Quilo {

class AudioStreamSource {
  public:
    virtual ~AudioStreamSource() = default;
    // 1 or 2; fixed for the life of the source.
    virtual int Channels() const = 0;
    // Frames per second, 1 .. 1000000; fixed for the life of the source.
    virtual int SampleRate() const = 0;
    // Decodes up to maxFrames interleaved 16-bit frames into out; 0 at the end.
    virtual size_t Read(int16_t* out, size_t maxFrames) = 0;
    // Moves to a position; 0 is the start. False when the source cannot go there.
    virtual bool Seek(uint64_t frame) = 0;
};

} // namespace Quilo
