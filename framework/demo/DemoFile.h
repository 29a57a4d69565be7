// DemoFile: the ".dmo" file a recorded run is kept in, and its reader and writer. The
// file holds a magic number, a file version (2 when written; 0 and 1 have no marker
// block), the recording run's load tick, the program's version string, a marker block,
// the run's length in updates and the command stream (framework/demo/DemoCommand.h).
//
// Every file is hostile: LoadDemoFile opens regular files only, bounds every length by
// what the file holds and answers with the exact message the player is shown. SaveDemoFile
// replaces the file atomically, only when it is a regular file, and says why it failed.
#pragma once

#include "framework/demo/Buffer.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Quilo {

// The first 32 bits of every demo file.
inline constexpr uint32_t kDemoMagic = 0x42BEEF78;
// The file version written; 0 to this are read.
inline constexpr uint32_t kDemoFileVersion = 2;
// The version string is cut to this many bytes when read.
inline constexpr size_t kDemoVersionLimit = 255;
// All a demo may take in memory once read, its marker block, markers and command stream
// together; a file that needs more is refused before any of it is allocated. Hours of a
// player's input fit many times over.
inline constexpr size_t kDemoBudgetBytes = size_t(64) << 20;

// A named point of a demo (an update count), listed by the playback's "Marker List".
struct DemoMarker {
    std::string name;        // as the list shows it
    int32_t updateCount = 0; // the update the marker stands at

    // Same name and update.
    bool operator==(const DemoMarker&) const = default;
};

// A demo file's contents, as ParseDemoFile reads them and SerializeDemoFile writes them.
struct DemoFile {
    uint32_t fileVersion = kDemoFileVersion; // 0, 1 or 2
    uint32_t loadTick = 0;                   // the recording run's load tick
    std::string version;                     // the recording program's version string
    std::vector<DemoMarker> markers;         // in update order
    // Updates the recording ran.
    int32_t demoLength = 0;
    Buffer commands; // the command stream (framework/demo/DemoCommand.h)
};

// "" on success, else the message for the player: "Invalid demo file." or
// "This demo file appears to be for '<version>'" (the file's version escaped as our quoted
// literals are). A length or marker beyond the largest update count is invalid.
std::string ParseDemoFile(std::span<const uint8_t> bytes, const std::string& appVersion,
                          DemoFile& demo);
// As ParseDemoFile, plus "Demo file not found: <path>" when it cannot be opened.
std::string LoadDemoFile(const std::string& path, const std::string& appVersion, DemoFile& demo);

// Everything before the demo length: magic, versions, load tick, marker block.
std::vector<uint8_t> SerializeDemoHeader(const DemoFile& demo);

// The whole file's bytes.
std::vector<uint8_t> SerializeDemoFile(const DemoFile& demo);
// Writes the whole file at once (framework/demo/DemoWriter.h); "" or why it could not.
std::string SaveDemoFile(const std::string& path, const DemoFile& demo);

} // namespace Quilo
