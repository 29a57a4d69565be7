// Finding the game data from wherever the program was started: the working folder first,
// then each known folder in order; when none holds it, start-up ends with exit status 1
// and a message naming every place looked in.
#include "framework/app/DataFolder.h"
#include "framework/app/ZurerEzaBase.h"

#include "../../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Quilo {
namespace {

namespace fs = std::filesystem;

// A scratch folder holding: empty/, withPak/ (main.pak, Data/Sfx/), withData/Data/ (Gfx,
// fonts, Sfx), pakIsAFolder/main.pak/ (and Data/Sfx), noSounds/main.pak
class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            setenv(variable, scratch_.Root().c_str(), 1);
        fs::create_directories("empty");
        fs::create_directories("withPak/Data/Sfx");
        std::ofstream("withPak/main.pak") << "PAK";
        for (const char* part : {"Gfx", "fonts", "Sfx"})
            fs::create_directories(std::string("withData/Data/") + part);
        fs::create_directories("pakIsAFolder/main.pak");
        fs::create_directories("pakIsAFolder/Data/Sfx");
        fs::create_directories("noSounds");
        std::ofstream("noSounds/main.pak") << "PAK";
        fs::current_path("empty");
    }
    std::string At(const char* name) const { return (scratch_.Root() / name).string(); }

    testing::ScratchFolder scratch_;
};

TEST_F(DataFolderTest, TheFirstFolderHoldingTheDataWins) {
    struct Case {
        std::vector<std::string> candidates;
        std::string found; // "" when none
        size_t lookedIn;   // the working folder included
    };
    const Case cases[] = {
        {{At("withPak"), At("withData")}, At("withPak"), 2},
        {{"", At("empty"), At("withData")}, At("withData"), 3},
        {{At("pakIsAFolder")}, "", 2},
        {{At("noSounds"), At("withPak")}, At("withPak"), 3},
        {{At("withData") + "/sub/.."}, At("withData"), 2},
        {{At("withData") + "/"}, At("withData"), 2},
        {{}, "", 1},
    };
    for (const Case& c : cases) {
        const DataFolderSearch search = FindDataFolder(c.candidates);
        EXPECT_EQ(search.found, c.found);
        EXPECT_EQ(search.lookedIn.size(), c.lookedIn);
    }
}

TEST_F(DataFolderTest, DataInTheWorkingFolderNeedsNoSearch) {
    fs::current_path(At("withData"));
    const DataFolderSearch search = FindDataFolder({At("withPak")});
    EXPECT_EQ(search.found, At("withData"));
    EXPECT_EQ(search.lookedIn.size(), 1u);
}

TEST_F(DataFolderTest, TheMessageNamesEveryPlaceLookedIn) {
    const std::string text = DescribeMissingData(FindDataFolder({At("empty"), At("nowhere")}));
    EXPECT_NE(text.find("main.pak"), std::string::npos);
    EXPECT_NE(text.find(At("empty")), std::string::npos);
    EXPECT_NE(text.find(At("nowhere")), std::string::npos);
}

// An install folder may be named in any script; on Windows such a name must reach the
// system whole rather than read in the ANSI code page.
TEST(DataFolderNames, AFolderNamedOutsideAsciiIsFoundAndEntered) {
    const testing::ScratchFolder scratch;
    const fs::path folder = scratch.Root() / u8"Jeux-données ζ";
    fs::create_directories(folder / "Data/Sfx");
    std::ofstream(folder / "main.pak") << "PAK";
    const std::u8string name = folder.u8string();
    const std::string utf8(name.begin(), name.end());
    const DataFolderSearch search = FindDataFolder({utf8});
    EXPECT_EQ(fs::path(std::u8string(search.found.begin(), search.found.end())), folder);
    EXPECT_EQ(EnterDataFolder({utf8}), "");
    EXPECT_EQ(fs::current_path(), folder);
}

class DataApp : public ZurerEzaBase {
  public:
    DataApp() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        title = "Data Test";
        width = 64;
        height = 48;
        singleInstance = false;
    }
    void ReadCommandLine() override {}
};

TEST_F(DataFolderTest, StartUpChangesToTheFolderHoldingTheData) {
    DataApp app;
    app.dataFolders = {At("empty"), At("withData")};
    app.Init();
    EXPECT_EQ(fs::current_path(), fs::path(At("withData")));
}

// The pattern is one that GoogleTest reads on every system (on Windows it knows "simple
// regular expressions" only), and names no scratch path: where the death test runs in a
// process of its own from the start, that process has a scratch folder of its own.
TEST_F(DataFolderTest, StartUpWithoutDataAnywhereEndsWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            DataApp app;
            app.dataFolders = {At("nowhere/zubbos")};
            app.Init();
        },
        ::testing::ExitedWithCode(1),
        "Cannot find the game data.*Looked in:\\s.*empty\\s.*nowhere.zubbos");
}

// "-changedir" names the folder to run in: one without the game data ends the start like
// a missing install, with one message naming what is missing there.
TEST_F(DataFolderTest, AChangedFolderWithoutTheDataEndsWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* folder;
        const char* message;
    } cases[] = {
        {"empty", "empty does not hold the game data: main.pak .*and the folder Data/Sfx are"},
        {"noSounds", "noSounds does not hold the game data: the folder Data/Sfx is missing"},
        {"pakIsAFolder", "pakIsAFolder does not hold the game data: main.pak .* is missing"},
        {"nowhere", "Cannot change to the folder .*nowhere"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                DataApp app;
                app.dataFolders = {At("withData")};
                app.changeDirTarget = At(c.folder);
                app.Init();
            },
            ::testing::ExitedWithCode(1), c.message)
            << c.folder;
    }
    DataApp app;
    app.dataFolders = {At("empty")};
    app.changeDirTarget = At("withPak");
    app.Init();
    EXPECT_EQ(fs::current_path(), fs::path(At("withPak")));
}

} // namespace
} // namespace Quilo
