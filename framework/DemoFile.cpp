/*
 * Reads and writes demo recordings. The layout is a magic number, the file version, the load tick,
 * the application version string, a marker block from file version 2 on, the demo length, and then
 * the command stream to the end. Fixed fields are little-endian and read through a bounds-checked
 * cursor, while the marker block and the commands are handed to Buffer. ParseDemoFile fills a
 * local copy and moves it into `demo` only on success, so a failed parse leaves the caller's demo
 * untouched. SaveDemoFile serialises the demo and writes it through AtomicFile, returning the
 * result of the commit.
 */
#include "framework/DemoFile.h"

#include "files/AtomicFile.h"
#include "platform/MappedFile.h"

namespace Quilo {
namespace {

// Returned as the error text. An empty string returned means success.
const char* const kInvalid = "Invalid demo file.";

// No recording of ours comes near this; anything larger is not read into memory.
constexpr size_t kMaxDemoFileBytes = size_t(256) << 20;

} // namespace

std::string ParseDemoFile(std::span<const uint8_t> bytes, const std::string& appVersion,
                          DemoFile& demo) {
    if (bytes.size() > kMaxDemoFileBytes) return kInvalid;
    // The fixed part is read from a byte cursor; the blocks are bit buffers of their own.
    size_t at = 0;
    bool shortFile = false;
    // A short read sets shortFile and moves the cursor to the end, so every later take also fails
    // and returns an empty span.
    const auto take = [&](size_t count) {
        if (bytes.size() - at < count) {
            shortFile = true;
            at = bytes.size();
            return std::span<const uint8_t>{};
        }
        const auto part = bytes.subspan(at, count);
        at += count;
        return part;
    };
    // Assembles the value little-endian: bytes 01 02 give 0x0201. A short read yields 0.
    const auto number = [&](size_t count) {
        uint32_t value = 0;
        const auto part = take(count);
        for (size_t i = 0; i < part.size(); ++i)
            value |= uint32_t(part[i]) << (8 * i);
        return value;
    };

    DemoFile parsed;
    if (number(4) != kDemoMagic || shortFile) return kInvalid;
    parsed.fileVersion = number(4);
    parsed.loadTick = number(4);
    // The stored length is capped at kDemoVersionLimit before any bytes are taken.
    const size_t versionLength = std::min<size_t>(number(2), kDemoVersionLimit);
    const auto version = take(versionLength);
    if (shortFile) return kInvalid;
    parsed.version.assign(version.begin(), version.end());
    // A demo from another application version is refused with a message naming the recorded
    // version.
    if (parsed.version != appVersion) {
        return "This demo file appears to be for '" + parsed.version + "'";
    }

    if (parsed.fileVersion >= 2) {
        const size_t blockSize = number(4);
        const size_t remaining = bytes.size() - at;
        // The block must leave more than four bytes after it: four for the demo length and at
        // least one command byte. With 20 bytes remaining, blockSize can be at most 15.
        if (shortFile || remaining < 4 || blockSize >= remaining - 4) return kInvalid;
        Buffer block(take(blockSize));
        const uint32_t count = block.ReadLong();
        // Each marker takes at least six bytes, so a huge count ends with the block.
        for (uint32_t i = 0; i < count && !block.Overrun(); ++i) {
            DemoMarker marker;
            marker.name = block.ReadString();
            marker.updateCount = int32_t(block.ReadLong());
            // A marker cut short by the block's end is not kept, and the file is then rejected
            // below.
            if (!block.Overrun()) parsed.markers.push_back(std::move(marker));
        }
        if (block.Overrun()) return kInvalid;
    }

    parsed.demoLength = int32_t(number(4));
    // An empty command stream makes the file invalid.
    if (shortFile || at >= bytes.size()) return kInvalid;
    parsed.commands = Buffer(bytes.subspan(at));
    demo = std::move(parsed);
    return {};
}

std::string LoadDemoFile(const std::string& path, const std::string& appVersion, DemoFile& demo) {
    const auto file = MappedFile::Open(path);
    if (!file) return "Demo file not found: " + path;
    return ParseDemoFile(file->Bytes(), appVersion, demo);
}

// Always writes the current kDemoFileVersion with a marker block. The markers are built first so
// that their byte size can precede them.
std::vector<uint8_t> SerializeDemoFile(const DemoFile& demo) {
    Buffer markers;
    markers.WriteLong(uint32_t(demo.markers.size()));
    for (const DemoMarker& marker : demo.markers) {
        markers.WriteString(marker.name);
        markers.WriteLong(uint32_t(marker.updateCount));
    }
    Buffer out;
    out.WriteLong(kDemoMagic);
    out.WriteLong(kDemoFileVersion);
    out.WriteLong(demo.loadTick);
    out.WriteString(demo.version);
    out.WriteLong(uint32_t(markers.Bytes().size()));
    out.WriteBytes(markers.Bytes());
    out.WriteLong(uint32_t(demo.demoLength));
    out.WriteBytes(demo.commands.Bytes());
    return out.Bytes();
}

bool SaveDemoFile(const std::string& path, const DemoFile& demo) {
    const std::vector<uint8_t> bytes = SerializeDemoFile(demo);
    AtomicFile file(path);
    // Without a stream nothing is written and false is returned.
    if (!file.Stream()) return false;
    std::fwrite(bytes.data(), 1, bytes.size(), file.Stream());
    return file.Commit();
}

} // namespace Quilo
