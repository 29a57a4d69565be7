/*
 * Parses a scripted pointer session from text, one event per line, into events ordered by tick.
 * Each line that is not blank and does not start with '#' goes through ParseLine. ParseLine reads
 * a tick, an event name and, for move, two coordinates, and it rejects anything extra. The first
 * bad line stops parsing, and its number goes into the error.
 */
#include "game/play/PlayScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>
#include <string_view>
#include <utility>

namespace {

// Ticks and coordinates are kept well inside int32 so arithmetic on them cannot overflow.
constexpr int64_t kMaxValue = 100'000'000;

// from_chars must consume the whole word, so an empty word, '12a' or a leading '+' fail; -5 passes
// only as a coordinate.
bool ParseNumber(const std::string& word, int32_t& value, bool allowNegative) {
    int64_t parsed = 0;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, parsed);
    if (result.ec != std::errc() || result.ptr != end) return false;
    if (parsed > kMaxValue || parsed < (allowNegative ? -kMaxValue : 0)) return false;
    value = int32_t(parsed);
    return true;
}

constexpr std::array<std::pair<std::string_view, ScriptEvent::Kind>, 5> kKinds = {{
    {"move", ScriptEvent::Kind::Move},
    {"ldown", ScriptEvent::Kind::LeftDown},
    {"lup", ScriptEvent::Kind::LeftUp},
    {"rdown", ScriptEvent::Kind::RightDown},
    {"rup", ScriptEvent::Kind::RightUp},
}};

std::optional<ScriptEvent> ParseLine(const std::string& line) {
    std::istringstream words(line);
    std::string tick, name, x, y, extra;
    // A missing word stays empty and fails in ParseNumber; operator>> treats '\r' as space, so
    // CRLF lines parse.
    words >> tick >> name;
    ScriptEvent event{};
    if (!ParseNumber(tick, event.tick, false)) return std::nullopt;
    const auto kind = std::find_if(kKinds.begin(), kKinds.end(),
                                   [&](const auto& entry) { return entry.first == name; });
    if (kind == kKinds.end()) return std::nullopt;
    event.kind = kind->second;
    if (event.kind == ScriptEvent::Kind::Move) {
        words >> x >> y;
        if (!ParseNumber(x, event.x, true) || !ParseNumber(y, event.y, true)) return std::nullopt;
    }
    // Any word after the last expected one rejects the line, for example '5 lup 3'.
    if (words >> extra) return std::nullopt;
    return event;
}

} // namespace

std::optional<std::vector<ScriptEvent>> ParsePlayScript(std::istream& text, std::string& error) {
    std::vector<ScriptEvent> events;
    std::string line;
    // The number counts every line, blank and '#' lines too, so the error names the line as it
    // stands in the file.
    for (int number = 1; std::getline(text, line); ++number) {
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        const auto event = ParseLine(line);
        if (!event) {
            error = "line " + std::to_string(number) + ": expected 'T move X Y', 'T ldown', " +
                    "'T lup', 'T rdown' or 'T rup'";
            return std::nullopt;
        }
        events.push_back(*event);
    }
    // Because the whole list is sorted, lines may appear out of tick order in the text.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.tick < b.tick; });
    return events;
}
