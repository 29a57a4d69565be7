/*
 * Runs the image tool's one command. It mounts main.pak from the working folder when that file
 * exists, then loads the named picture through the game's image reader. It saves the picture as a
 * PNG and prints its size. Run checks the arguments and hands them to Read, and each outcome
 * becomes an exit code.
 */
#include "ImgTool.h"

#include "files/PakInterface.h"
#include "graphics/ImageFile.h"

#include <filesystem>

namespace Quilo::ImgTool {

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;
constexpr const char* kGameArchive = "main.pak";

int Read(const std::string& name, const std::string& output, std::ostream& out,
         std::ostream& error) {
    // The game mounts its archive at start-up; without one every read goes to disk.
    PakInterface pak;
    if (std::filesystem::exists(kGameArchive)) pak.MountArchive(kGameArchive);
    const std::unique_ptr<ImageLib::LoadedImage> image = ImageLib::ReadImageFile(name, true);
    if (!image) {
        out << "no image loaded from " << name << "\n";
        return kFailure;
    }
    if (!ImageLib::SavePng(output, *image)) {
        error << "cannot write " << output << "\n";
        return kFailure;
    }
    out << image->width << "x" << image->height << "\n";
    return 0;
}

} // namespace

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& error) {
    // Exactly three words are accepted, e.g. read Data/Gfx/Title title.png; anything else prints
    // usage and returns 2.
    if (arguments.size() == 3 && arguments[0] == "read")
        return Read(arguments[1], arguments[2], out, error);
    error << "usage: zubbos-imgtool read NAME OUT.png\n";
    return kUsage;
}

} // namespace Quilo::ImgTool
