// DemoWriter: the demo file of a recording, written while the run goes on. The file grows
// under its unfinished name (framework/demo/DemoFileNames.h: the demo's name + ".recording")
// with the header first and the command stream as it comes (a byte still filling up is
// written again once it has more), so a run that is killed leaves a demo the player reads
// up to its last whole command; its length field
// says how far the run had got. At the end of the run the rest is written and the file is
// renamed to the demo's own name, replacing an older demo in one step.
//
// The recorder's stream stays in memory: when the disk refuses a write during the run,
// the file is written again from it at the end. Every failure is returned as words for the
// player; only regular files and new names are written (platform/GrowingFile.h).
#pragma once

#include "framework/demo/Buffer.h"
#include "framework/demo/DemoFile.h"
#include "platform/GrowingFile.h"

#include <string>

namespace Quilo {

class DemoWriter {
  public:
    // Starts the unfinished file of `path` with `demo`'s header (everything but its length
    // and commands). "" or why it cannot be written.
    std::string Open(const std::string& path, const DemoFile& demo);
    // Adds what of `stream` is not yet in the file, and the run's length so far.
    // "" or why not; after a failure nothing more is written until Finish.
    std::string Append(const Buffer& stream, int demoLength);
    // Writes the rest and the final length and puts the file in place. "" or why not.
    std::string Finish(const Buffer& stream, int demoLength);
    // The header changed (a marker was added): the file is written again from its start
    // with the next Append or Finish.
    void ReplaceHeader(const DemoFile& demo);
    // Gives the recording up: its unfinished file is deleted.
    void Abandon() { file_.Discard(); }

    bool IsOpen() const { return file_.IsOpen(); }
    const std::string& UnfinishedPath() const { return unfinishedPath_; }

  private:
    bool WriteStream(const Buffer& stream);
    // Empties the file and writes the header and a length of 0 again.
    bool Restart();
    bool WriteLength(int demoLength);
    std::string Failed();

    GrowingFile file_;
    std::vector<uint8_t> header_;
    std::string unfinishedPath_;
    // Stream bytes in the file, and how many of them were complete when written.
    size_t streamBytesWritten_ = 0;
    size_t wholeBytesWritten_ = 0;
    int lengthWritten_ = -1;
    bool broken_ = false;
    // The header in the file is not header_.
    bool headerChanged_ = false;
};

} // namespace Quilo
