// DemoPlayer: reads a demo command stream back (framework/demo/DemoCommand.h). The application
// asks when the next command is due, takes the commands of the current update one by one
// and performs them; the settings primitives and start-up take the commands they made
// while recording straight from the stream. A stream that ends inside a command counts as
// exhausted: nothing half-read is ever performed.
#pragma once

#include "framework/demo/Buffer.h"
#include "framework/demo/DemoCommand.h"

#include <optional>

namespace Quilo {

class DemoPlayer {
  public:
    explicit DemoPlayer(Buffer stream) : stream_(std::move(stream)) {}

    // The update count of the next command, reading its header when none is pending;
    // nothing once the stream is exhausted.
    std::optional<int> NextDue();
    // The pending command with its arguments (reads the header first when needed);
    // nothing when the stream is exhausted.
    std::optional<DemoCommand> Take();
    // The next command when it is of the given kind (consumed), else nothing and the
    // stream stays where it was.
    std::optional<DemoCommand> TakeIf(bool shortForm, DemoCommandId id);
    bool Exhausted() const { return exhausted_; }

  private:
    bool ReadHeader();
    void ReadArguments(DemoCommand& command);

    Buffer stream_;
    std::optional<DemoCommand> pending_;
    int lastCommandUpdate_ = 0;
    bool exhausted_ = false;
};

} // namespace Quilo
