// PlayScript: the pointer events of a scripted play session, one per line:
//   T move X Y | T ldown | T lup | T rdown | T rup
// where T is the tick (0 or more) the event is applied on. Blank lines and lines
// starting with '#' are ignored. Parsing is all or nothing: a malformed line yields no
// script and an error message naming the line.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

struct ScriptEvent {
    enum class Kind { Move, LeftDown, LeftUp, RightDown, RightUp };
    int32_t tick;
    Kind kind;
    int32_t x = 0; // Move only
    int32_t y = 0;
};

// The events in tick order (events of one tick keep their order in the text).
std::optional<std::vector<ScriptEvent>> ParsePlayScript(std::istream& text, std::string& error);
