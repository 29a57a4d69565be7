// Path spellings of the file-access layer. Archive names are stored with backslashes and
// looked up by a normalised, upper-cased key, so "data/gfx/Foo.png", "DATA\GFX\FOO.PNG" and
// "Data//Gfx\foo.png" all name one archived file. Pure functions; nothing can fail.
#pragma once

#include <string>

namespace Quilo {

// The path with a leading "current directory + separator" prefix removed, '/' and '\' both
// made '\', runs of separators collapsed, "." components dropped and each ".." removed
// together with the component before it. Letters keep their case.
std::string CleanPakPath(const std::string& name);

// The archive lookup key: CleanPakPath upper-cased.
std::string NormalizePakPath(const std::string& name);

// The name as the real file system spells it: backslashes become '/'.
std::string ToDiskPath(const std::string& name);

} // namespace Quilo
