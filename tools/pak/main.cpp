/*
 * Entry point of the pak tool. The shared helpers answer help and version requests and refuse
 * unknown options, using kTool's name, usage and help text. Every other argument list goes to
 * PakTool::Run, and its result becomes the exit status.
 */
#include "PakTool.h"
#include "tools/common/ToolHelp.h"

#include <iostream>

namespace {

constexpr Quilo::Tools::ToolInfo kTool = {
    "zubbos-pak",
    "usage: zubbos-pak create OUT.pak DIR...\n"
    "       zubbos-pak list PAK\n"
    "       zubbos-pak extract PAK DIR",
    "Makes and reads the pak archives the game loads its pictures and fonts from\n"
    "(main.pak stands in for the Data folder when it is there).\n"
    "\n"
    "  create OUT.pak DIR...   stores every file under each DIR, named by its path as\n"
    "                          given (\"Data/Gfx/Title.png\" is stored as Data\\Gfx\\Title.png)\n"
    "  list PAK                prints each entry's name, size and time\n"
    "  extract PAK DIR         writes every entry under DIR\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 bad usage.\n"
    "Example (from the folder holding Data): zubbos-pak create main.pak Data/Gfx Data/fonts\n"};

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = Quilo::Tools::AnswerHelpOrVersion(kTool, argc, argv))
        return *status;
    if (const std::optional<int> status = Quilo::Tools::RefuseUnknownOptions(kTool, argc, argv))
        return *status;
    // Starting at argv + 1 leaves out the program name, so the command word is Run's first
    // argument.
    return Quilo::PakTool::Run({argv + 1, argv + argc}, std::cout, std::cerr);
}
