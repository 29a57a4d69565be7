// DemoKeys: the keyboard commands of a demo file in the order it holds them, as words
// ("down Q", "char q", "up Q"), beside the words that typing a text of letters must leave,
// so that a test compares a saved recording with the keys it typed into the game. A byte
// of the stream left half written reads back as other commands: other keys, other update
// counts, or a stream that ends early.
#pragma once

#include "framework/demo/DemoFile.h"
#include "framework/demo/DemoPlayer.h"

#include <cctype>
#include <string>
#include <vector>

namespace Quilo::testing {

inline std::string KeyWord(const char* what, int code) {
    const bool letter = code >= 'A' && code <= 'Z';
    return std::string(what) + " " + (letter ? std::string(1, char(code)) : std::to_string(code));
}

inline std::vector<std::string> KeyCommandsIn(const DemoFile& file) {
    DemoPlayer player(file.commands);
    std::vector<std::string> words;
    while (const auto command = player.Take()) {
        if (command->Is(false, DemoCommandId::KeyDown))
            words.push_back(KeyWord("down", command->first));
        if (command->Is(false, DemoCommandId::KeyUp))
            words.push_back(KeyWord("up", command->first));
        if (command->Is(false, DemoCommandId::Char))
            words.push_back("char " + std::string(1, char(command->first)));
    }
    return words;
}

// Each key pressed and let go in turn, its character between (lower-case letters only).
inline std::vector<std::string> KeyCommandsFor(const std::string& letters) {
    std::vector<std::string> words;
    for (const char letter : letters) {
        const int code = std::toupper(static_cast<unsigned char>(letter));
        words.push_back(KeyWord("down", code));
        words.push_back("char " + std::string(1, letter));
        words.push_back(KeyWord("up", code));
    }
    return words;
}

} // namespace Quilo::testing
