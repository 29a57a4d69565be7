/*
 * Entry point of the image tool. The shared helpers answer help and version requests and refuse
 * unknown options, using kTool's name, usage and help text. Every remaining argument list goes to
 * ImgTool::Run with the standard streams, and its result becomes the exit status.
 */
#include "ImgTool.h"
#include "tools/common/ToolHelp.h"

#include <iostream>

namespace {

constexpr Quilo::Tools::ToolInfo kTool = {
    "zubbos-imgtool", "usage: zubbos-imgtool read NAME OUT.png",
    "Loads a picture exactly as the game does and writes it as a PNG, to check what the\n"
    "game will see.\n"
    "\n"
    "  read NAME OUT.png   loads NAME (with or without extension; TGA, JPEG, PNG, GIF or\n"
    "                      JPEG-2000, with its alpha companion merged) from main.pak in\n"
    "                      the working folder when there is one, else from loose files,\n"
    "                      writes OUT.png and prints WIDTHxHEIGHT\n"
    "\n"
    "Exit status: 0 done, 1 nothing loaded or OUT.png not written, 2 bad usage.\n"
    "Example (from the folder holding main.pak): zubbos-imgtool read Data/Gfx/Title title.png\n"};

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = Quilo::Tools::AnswerHelpOrVersion(kTool, argc, argv))
        return *status;
    if (const std::optional<int> status = Quilo::Tools::RefuseUnknownOptions(kTool, argc, argv))
        return *status;
    // Starting at argv + 1 leaves out the program name, so Run sees the command word read as its
    // first argument.
    return Quilo::ImgTool::Run({argv + 1, argv + argc}, std::cout, std::cerr);
}
