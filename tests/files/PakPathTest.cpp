// Archive path spellings: one key for every spelling of a name, and absolute names inside the
// working folder made relative to it.
#include "files/PakPath.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Quilo {
namespace {

namespace fs = std::filesystem;

TEST(PakPath, Normalisation) {
    const struct {
        const char* name;
        const char* key;
    } cases[] = {
        {"data/gfx/Foo.png", "DATA\\GFX\\FOO.PNG"},
        {"Data//Gfx\\\\foo.png", "DATA\\GFX\\FOO.PNG"},
        {"Data\\Gfx\\..\\Sfx\\a.ogg", "DATA\\SFX\\A.OGG"},
        {"..\\up.txt", "..\\UP.TXT"},
        {"/elsewhere/x", "\\ELSEWHERE\\X"},
        {"Data\\*.png", "DATA\\*.PNG"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizePakPath(c.name), c.key) << c.name;
}

// An absolute name inside the working folder is looked up relative to it, spelt either
// way and in either case, also when the folder is named outside ASCII (on Windows its name
// must not pass through the ANSI code page, and it starts with a drive letter).
TEST(PakPath, AbsoluteNamesInsideTheWorkingFolderBecomeRelative) {
    const Quilo::testing::ScratchFolder scratch(Quilo::testing::ScratchFolder::kStayHere);
    const fs::path folder = scratch.Root() / u8"Jeux-données ζ";
    fs::create_directory(folder);
    fs::current_path(folder);
    const std::u8string utf8 = folder.u8string();
    const std::string native(utf8.begin(), utf8.end());
    std::string upper = native;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    const std::string cleanFolder = CleanPakPath(native);

    const struct {
        std::string name;
        std::string clean;
    } cases[] = {
        {native + "\\Data\\x.txt", "Data\\x.txt"},
        {ToDiskPath(native) + "/Data/Gfx/../x.txt", "Data\\x.txt"},
        {upper + "/Data/x.txt", "Data\\x.txt"},
        // A sibling whose name only starts like the folder's is outside it.
        {native + " 2/x.txt", cleanFolder + " 2\\x.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanPakPath(c.name), c.clean) << c.name;
}

} // namespace
} // namespace Quilo
