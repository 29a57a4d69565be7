/*
 * Writes each event as a header (update delta, form bit, id) followed by its arguments, in the
 * layout DemoPlayer reads back. Header chains the deltas through lastCommandUpdate_ and bridges
 * gaps too large for one delta with NoOp commands. commandCount_ counts every header written,
 * fillers included. mouseX_ and mouseY_ hold the last recorded pointer position, so MouseAt can
 * measure the move and pick the short form.
 */
#include "framework/demo/DemoRecorder.h"

#include <algorithm>
#include <cstdlib>

namespace Quilo {

void DemoRecorder::Header(int updateCount, bool shortForm, DemoCommandId id) {
    int delta = updateCount - lastCommandUpdate_;
    // A gap of 2.5 × kDemoMaxDelta writes two NoOps, each carrying kDemoMaxDelta, and then the
    // real header with the remaining half.
    while (delta > kDemoMaxDelta) {
        stream_.WriteBits(kDemoMaxDelta, kDemoDeltaBits);
        lastCommandUpdate_ += kDemoMaxDelta;
        // Each filler is a long-form NoOp with no arguments, so the player only advances its
        // update count.
        stream_.WriteBits(0, 1);
        stream_.WriteBits(uint32_t(DemoCommandId::NoOp), kDemoLongIdBits);
        ++commandCount_;
        delta = updateCount - lastCommandUpdate_;
    }
    // The update count never runs backwards; a caller that did so gets delta 0.
    stream_.WriteBits(uint32_t(std::max(delta, 0)), kDemoDeltaBits);
    ++commandCount_;
    // The max keeps the base from moving backwards, so later deltas are still measured from the
    // latest update written.
    lastCommandUpdate_ = std::max(updateCount, lastCommandUpdate_);
    stream_.WriteBits(shortForm ? 1 : 0, 1);
    stream_.WriteBits(uint32_t(id), shortForm ? kDemoShortIdBits : kDemoLongIdBits);
}

void DemoRecorder::MouseAt(int updateCount, int x, int y) {
    const int dx = x - mouseX_;
    const int dy = y - mouseY_;
    // Both moves must be strictly under kDemoShortMoveLimit in size. Moving from (100,100) to
    // (97,102) gives dx -3 and dy 2, which take the short form, written as two's complement and
    // read back signed.
    if (std::abs(dx) < kDemoShortMoveLimit && std::abs(dy) < kDemoShortMoveLimit) {
        if (dx != 0 || dy != 0) {
            Header(updateCount, true, DemoCommandId::MouseDelta);
            stream_.WriteBits(uint32_t(dx), kDemoDeltaArgBits);
            stream_.WriteBits(uint32_t(dy), kDemoDeltaArgBits);
        }
    } else {
        Header(updateCount, false, DemoCommandId::MouseAt);
        stream_.WriteBits(uint32_t(x), kDemoCoordinateBits);
        stream_.WriteBits(uint32_t(y), kDemoCoordinateBits);
    }
    // The position is stored after either form, so the next delta is measured from this point.
    mouseX_ = x;
    mouseY_ = y;
}

void DemoRecorder::MouseButton(int updateCount, bool down, int code) {
    Header(updateCount, true, DemoCommandId::MouseButton);
    stream_.WriteBits(down ? 1 : 0, 1);
    // The code keeps only its low 3 bits.
    stream_.WriteBits(uint32_t(code), 3);
}

void DemoRecorder::Activate(int updateCount, bool active) {
    Header(updateCount, false, DemoCommandId::Activate);
    stream_.WriteBits(active ? 1 : 0, 1);
}

void DemoRecorder::Minimize(int updateCount, bool minimized) {
    Header(updateCount, false, DemoCommandId::Minimize);
    stream_.WriteBoolean(minimized);
}

void DemoRecorder::Key(int updateCount, bool down, int key) {
    Header(updateCount, false, down ? DemoCommandId::KeyDown : DemoCommandId::KeyUp);
    stream_.WriteBits(uint32_t(key), 8);
}

void DemoRecorder::Char(int updateCount, char ch) {
    Header(updateCount, false, DemoCommandId::Char);
    stream_.WriteBits(0, 1);
    // Only the narrow form is written: the char is sign-extended and cut to 8 bits, so the
    // player's signed 8-bit read returns the same value.
    stream_.WriteBits(uint32_t(int32_t(static_cast<signed char>(ch))), 8);
}

void DemoRecorder::Simple(int updateCount, DemoCommandId id) {
    Header(updateCount, false, id);
}

void DemoRecorder::SettingsRead(int updateCount, bool ok, uint32_t valueType,
                                std::span<const uint8_t> bytes) {
    Header(updateCount, false, DemoCommandId::SettingsRead);
    stream_.WriteBits(ok ? 1 : 0, 1);
    // The player reads type and bytes only when this flag is set.
    if (!ok) return;
    stream_.WriteLong(valueType);
    // The length comes before the bytes so that the player knows how many to read.
    stream_.WriteLong(uint32_t(bytes.size()));
    stream_.WriteBytes(bytes);
}

void DemoRecorder::SettingsWrite(int updateCount, bool ok) {
    Header(updateCount, false, DemoCommandId::SettingsWrite);
    stream_.WriteBits(ok ? 1 : 0, 1);
}

void DemoRecorder::Wheel(int updateCount, int steps) {
    Header(updateCount, false, DemoCommandId::Wheel);
    // Steps are cut to 8 bits and read back signed, so only -128..127 round-trip.
    stream_.WriteBits(uint32_t(steps), 8);
}

void DemoRecorder::DisplayInit(int updateCount, bool windowed, int refreshRate) {
    Header(updateCount, false, DemoCommandId::DisplayInit);
    stream_.WriteBoolean(windowed);
    // The refresh rate keeps only its low byte.
    stream_.WriteByte(uint8_t(refreshRate));
}

} // namespace Quilo
