// zubbos-imgtool: loads pictures exactly as the game does.
//   read NAME OUT.png   loads NAME (with or without extension, merging alpha companions,
//                       from "main.pak" in the working directory when there is one, else
//                       from loose files), writes it with SavePng and prints WIDTHxHEIGHT
// Messages go to the given streams; the result is the process exit code (0 success, 1
// nothing loaded or the PNG could not be written, 2 a usage error).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Quilo::ImgTool {

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& error);

} // namespace Quilo::ImgTool
