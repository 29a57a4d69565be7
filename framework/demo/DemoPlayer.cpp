/*
 * Reads the demo command stream back in two steps. ReadHeader decodes the next command's update
 * delta, form bit and id into pending_ and leaves it there, so NextDue and TakeIf can look at it
 * without consuming it. Take moves the pending command out and only then reads its arguments.
 * Update counts are rebuilt by adding each delta to lastCommandUpdate_, so each header must be
 * read once and in order. Any overrun sets exhausted_, and from then on every call returns
 * nothing.
 */
#include "framework/demo/DemoPlayer.h"

namespace Quilo {

bool DemoPlayer::ReadHeader() {
    // A header already pending is kept rather than read again, so NextDue can be called any number
    // of times before Take.
    if (pending_) return true;
    if (exhausted_ || stream_.AtEnd()) {
        exhausted_ = true;
        return false;
    }
    DemoCommand command;
    // Deltas count from the previous command: a previous command at update 100 with delta 3 gives
    // 103.
    command.updateCount = lastCommandUpdate_ + int(stream_.ReadBits(kDemoDeltaBits));
    command.shortForm = stream_.ReadBits(1) != 0;
    command.id =
        DemoCommandId(stream_.ReadBits(command.shortForm ? kDemoShortIdBits : kDemoLongIdBits));
    // Overrun is checked only after all three fields are read, so a stream that ends inside a
    // header gives no command at all.
    if (stream_.Overrun()) {
        exhausted_ = true;
        return false;
    }
    // The base moves only once the header is complete.
    lastCommandUpdate_ = command.updateCount;
    pending_ = std::move(command);
    return true;
}

void DemoPlayer::ReadArguments(DemoCommand& command) {
    Buffer& in = stream_;
    // A short MouseDelta carries two signed moves; every other short id is read as one flag bit
    // and a 3-bit signed value, the layout the recorder writes for MouseButton.
    if (command.shortForm) {
        if (command.id == DemoCommandId::MouseDelta) {
            command.first = in.ReadSignedBits(kDemoDeltaArgBits);
            command.second = in.ReadSignedBits(kDemoDeltaArgBits);
        } else {
            command.first = int32_t(in.ReadBits(1));
            command.second = in.ReadSignedBits(3);
        }
        return;
    }
    switch (command.id) {
    case DemoCommandId::MouseAt:
        command.first = int32_t(in.ReadBits(kDemoCoordinateBits));
        command.second = int32_t(in.ReadBits(kDemoCoordinateBits));
        break;
    case DemoCommandId::Activate:
        command.first = int32_t(in.ReadBits(1));
        break;
    case DemoCommandId::Minimize:
        command.first = in.ReadBoolean() ? 1 : 0;
        break;
    case DemoCommandId::KeyDown:
    case DemoCommandId::KeyUp:
        command.first = int32_t(in.ReadBits(8));
        break;
    case DemoCommandId::Char: {
        const bool wide = in.ReadBits(1) != 0;
        // The wide flag chooses 16 unsigned bits or 8 signed bits.
        command.first = wide ? int32_t(in.ReadBits(16)) : in.ReadSignedBits(8);
        break;
    }
    case DemoCommandId::SettingsRead:
        command.ok = in.ReadBits(1) != 0;
        // A failed read carries only its flag; a successful one carries a type word and a
        // length-prefixed byte block.
        if (command.ok) {
            command.valueType = in.ReadLong();
            command.bytes = in.ReadBytes(in.ReadLong());
        }
        break;
    case DemoCommandId::SettingsWrite:
        command.ok = in.ReadBits(1) != 0;
        break;
    case DemoCommandId::Wheel:
        command.first = in.ReadSignedBits(8);
        break;
    case DemoCommandId::DisplayInit:
        command.first = in.ReadBoolean() ? 1 : 0;
        command.second = in.ReadByte();
        break;
    default: // the commands without arguments, and ids no recorder writes
        break;
    }
}

std::optional<int> DemoPlayer::NextDue() {
    if (!ReadHeader()) return std::nullopt;
    return pending_->updateCount;
}

std::optional<DemoCommand> DemoPlayer::Take() {
    if (!ReadHeader()) return std::nullopt;
    DemoCommand command = std::move(*pending_);
    pending_.reset();
    ReadArguments(command);
    // Arguments that run past the end drop the whole command, header included, since pending_ is
    // already cleared.
    if (stream_.Overrun()) {
        exhausted_ = true;
        return std::nullopt;
    }
    return command;
}

std::optional<DemoCommand> DemoPlayer::TakeIf(bool shortForm, DemoCommandId id) {
    // The kind is checked on the pending header before any argument is read, so a mismatch leaves
    // the command pending for Take.
    if (!ReadHeader() || !pending_->Is(shortForm, id)) return std::nullopt;
    return Take();
}

} // namespace Quilo
