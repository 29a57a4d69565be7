#include "framework/demo/DemoWriter.h"

#include "framework/demo/DemoFileNames.h"

namespace Quilo {
namespace {

std::vector<uint8_t> LengthBytes(int demoLength) {
    const auto value = uint32_t(demoLength);
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

} // namespace

std::string DemoWriter::Open(const std::string& path, const DemoFile& demo) {
    unfinishedPath_ = UnfinishedDemoName(path);
    header_ = SerializeDemoHeader(demo);
    streamBytesWritten_ = 0;
    wholeBytesWritten_ = 0;
    lengthWritten_ = 0;
    broken_ = false;
    if (!file_.Open(unfinishedPath_, path) || !file_.Append(header_) ||
        !file_.Append(LengthBytes(0))) {
        return file_.Error();
    }
    return {};
}

void DemoWriter::ReplaceHeader(const DemoFile& demo) {
    header_ = SerializeDemoHeader(demo);
    headerChanged_ = true;
}

bool DemoWriter::Restart() {
    if (!file_.Rewind() || !file_.Append(header_) || !file_.Append(LengthBytes(0))) return false;
    streamBytesWritten_ = 0;
    wholeBytesWritten_ = 0;
    lengthWritten_ = 0;
    broken_ = false;
    headerChanged_ = false;
    return true;
}

std::string DemoWriter::Failed() {
    broken_ = true;
    return file_.Error();
}

bool DemoWriter::WriteLength(int demoLength) {
    if (demoLength == lengthWritten_) return true;
    if (!file_.WriteAt(header_.size(), LengthBytes(demoLength))) return false;
    lengthWritten_ = demoLength;
    return true;
}

bool DemoWriter::WriteStream(const Buffer& stream) {
    const std::span<const uint8_t> bytes(stream.Bytes());
    // The last byte written may have been filling up: it is written again as it is now,
    // so that a command ending in it is in the file at once.
    const size_t streamAt = header_.size() + 4;
    if (streamBytesWritten_ > wholeBytesWritten_ &&
        !file_.WriteAt(
            streamAt + wholeBytesWritten_,
            bytes.subspan(wholeBytesWritten_, streamBytesWritten_ - wholeBytesWritten_))) {
        return false;
    }
    if (bytes.size() > streamBytesWritten_ && !file_.Append(bytes.subspan(streamBytesWritten_)))
        return false;
    streamBytesWritten_ = bytes.size();
    wholeBytesWritten_ = stream.BitLength() / 8;
    return true;
}

std::string DemoWriter::Append(const Buffer& stream, int demoLength) {
    if (broken_ || !file_.IsOpen()) return {};
    // A header of another size moves everything after it.
    if (headerChanged_ && !Restart()) return Failed();
    // The length after the commands, so that it never claims commands the file lacks.
    if (!WriteStream(stream) || !WriteLength(demoLength)) return Failed();
    return {};
}

std::string DemoWriter::Finish(const Buffer& stream, int demoLength) {
    if (!file_.IsOpen()) return file_.Error().empty() ? "the file is not open" : file_.Error();
    // The disk refused a write on the way (what the file holds is unknown) or the header
    // changed since: the file is written again from the start.
    if ((broken_ || headerChanged_) && !Restart()) return file_.Error();
    if (!WriteStream(stream) || !WriteLength(demoLength) || !file_.Finish()) return file_.Error();
    return {};
}

} // namespace Quilo
