#include "framework/demo/DemoFile.h"

#include "framework/demo/DemoWriter.h"
#include "platform/MappedFile.h"

#include <algorithm>
#include <cstdio>

namespace Quilo {
namespace {

const char* const kInvalid = "Invalid demo file.";

// The least a marker takes in the block: an empty name's length and the update count.
constexpr size_t kMinMarkerBytes = 2 + 4;

// What is left of kDemoBudgetBytes while one file is read.
class DemoBudget {
  public:
    bool Take(size_t bytes) {
        if (bytes > left_) return false;
        left_ -= bytes;
        return true;
    }

  private:
    size_t left_ = kDemoBudgetBytes;
};

// A file's text as the quoted literals of our messages write it: control characters,
// quotes, backslashes and bytes beyond ASCII are escaped, so that nothing in a file can
// move a terminal's cursor or forge a line of output.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
        case '\\':
            out += "\\\\";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\'':
            out += "\\'";
            break;
        default:
            if (byte < 0x20 || byte >= 0x7F) {
                char code[8];
                std::snprintf(code, sizeof code, "\\x%02X", byte);
                out += code;
            } else {
                out += ch;
            }
        }
    }
    return out;
}

} // namespace

std::string ParseDemoFile(std::span<const uint8_t> bytes, const std::string& appVersion,
                          DemoFile& demo) {
    DemoBudget budget;
    // The fixed part is read from a byte cursor; the blocks are bit buffers of their own.
    size_t at = 0;
    bool shortFile = false;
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
    const size_t versionLength = std::min<size_t>(number(2), kDemoVersionLimit);
    const auto version = take(versionLength);
    if (shortFile) return kInvalid;
    parsed.version.assign(version.begin(), version.end());
    if (parsed.version != appVersion) {
        return "This demo file appears to be for '" + Escaped(parsed.version) + "'";
    }

    if (parsed.fileVersion >= 2) {
        const size_t blockSize = number(4);
        const size_t remaining = bytes.size() - at;
        if (shortFile || remaining < 4 || blockSize >= remaining - 4) return kInvalid;
        if (!budget.Take(blockSize)) return kInvalid;
        Buffer block(take(blockSize));
        const uint32_t count = block.ReadLong();
        // No more markers than the block has room for, each paid for before it is made.
        const size_t fitting = std::min<size_t>(count, blockSize / kMinMarkerBytes);
        if (!budget.Take(fitting * sizeof(DemoMarker))) return kInvalid;
        parsed.markers.reserve(fitting);
        for (uint32_t i = 0; i < count && !block.Overrun(); ++i) {
            DemoMarker marker;
            marker.name = block.ReadString();
            const uint32_t updateCount = block.ReadLong();
            if (block.Overrun()) break;
            // An update count past the largest a run can reach is no marker of a run.
            if (updateCount > uint32_t(INT32_MAX) || !budget.Take(marker.name.size()))
                return kInvalid;
            marker.updateCount = int32_t(updateCount);
            parsed.markers.push_back(std::move(marker));
        }
        if (block.Overrun()) return kInvalid;
    }

    // Taken as the unsigned count it is: more updates than a run can count is no run.
    const uint32_t demoLength = number(4);
    if (shortFile || at >= bytes.size() || demoLength > uint32_t(INT32_MAX)) return kInvalid;
    parsed.demoLength = int32_t(demoLength);
    if (!budget.Take(bytes.size() - at)) return kInvalid;
    parsed.commands = Buffer(bytes.subspan(at));
    demo = std::move(parsed);
    return {};
}

std::string LoadDemoFile(const std::string& path, const std::string& appVersion, DemoFile& demo) {
    const auto file = MappedFile::Open(path);
    if (!file) return "Demo file not found: " + path;
    return ParseDemoFile(file->Bytes(), appVersion, demo);
}

std::vector<uint8_t> SerializeDemoHeader(const DemoFile& demo) {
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
    return out.Bytes();
}

std::vector<uint8_t> SerializeDemoFile(const DemoFile& demo) {
    std::vector<uint8_t> bytes = SerializeDemoHeader(demo);
    Buffer rest;
    rest.WriteLong(uint32_t(demo.demoLength));
    rest.WriteBytes(demo.commands.Bytes());
    bytes.insert(bytes.end(), rest.Bytes().begin(), rest.Bytes().end());
    return bytes;
}

std::string SaveDemoFile(const std::string& path, const DemoFile& demo) {
    DemoWriter writer;
    if (std::string error = writer.Open(path, demo); !error.empty()) return error;
    return writer.Finish(demo.commands, demo.demoLength);
}

} // namespace Quilo
