// The data build renders its fonts and picture texts from exact faces, and the window
// tests drive a virtual display: a machine without one of them fails here with the name
// of the Debian package to install, not somewhere deep inside the build or a test.
#include "tools/common/FaceLookup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

using Quilo::Tools::FindFaceFile;
using Quilo::Tools::RequiredFace;
using Quilo::Tools::RequiredFaces;

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        std::error_code error;
        if (!folder.empty() &&
            std::filesystem::exists(std::filesystem::path(folder) / program, error))
            return true;
    }
    return false;
}

TEST(RequiredPackagesTest, EveryFaceOfTheDataBuildIsInstalled) {
    for (const RequiredFace& face : RequiredFaces()) {
        std::string error;
        EXPECT_FALSE(FindFaceFile(face.name, error).empty())
            << error << "\n(missing Debian package: " << face.package << ")";
    }
}

TEST(RequiredPackagesTest, EveryProgramOfTheWindowTestsIsInstalled) {
    struct Program {
        const char* name;
        const char* package;
    };
    for (const Program& program : {Program{"xvfb-run", "xvfb"}, Program{"Xvfb", "xvfb"},
                                   Program{"xauth", "xauth"}, Program{"xdotool", "xdotool"}})
        EXPECT_TRUE(OnPath(program.name))
            << program.name << " is missing: install the Debian package " << program.package;
}

TEST(RequiredPackagesTest, OnlyTheExactFaceIsAccepted) {
    struct Case {
        const char* name;
        const char* errorMentions; // empty: the lookup succeeds
    };
    const Case cases[] = {
        {"DejaVu Sans:style=Bold", ""},
        {"dejavu sans:style=bold", ""},
        // fontconfig would offer its nearest face for these; the data would differ.
        {"No Such Family Anywhere:style=Bold", "is not installed"},
        {"DejaVu Sans:style=Ultra Wide", "is not installed"},
        {":style=Bold", "is not a face name"},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::string file = FindFaceFile(c.name, error);
        if (*c.errorMentions == '\0') {
            EXPECT_FALSE(file.empty()) << c.name << ": " << error;
        } else {
            EXPECT_TRUE(file.empty()) << c.name << " gave " << file;
            EXPECT_NE(error.find(c.errorMentions), std::string::npos) << c.name << ": " << error;
        }
    }
}

} // namespace
