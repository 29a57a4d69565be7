// The version the game shows is the one its program file carries (the file's properties on
// Windows): both come from the build's one project version.
#include "framework/app/ZurerEzaBase.h"
#include "game/GameApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

// The built game, on this program's own drive (the build's, which wine's path lacks).
std::string GameProgram() {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), DWORD(self.size())));
    const fs::path game = fs::path(self).root_path() /
                          fs::path(ZUBBOS_BINARY_DIR "/game/zubbos3.exe").relative_path();
    const std::u8string name = game.u8string();
    return std::string(name.begin(), name.end());
}

TEST(GameVersion, TheProgramFileCarriesTheVersionTheGameShows) {
    const std::string carried = Quilo::ZurerEzaBase::ReadProductVersion(GameProgram());
    ASSERT_FALSE(carried.empty()) << "no version block in " << GameProgram();
    EXPECT_EQ(GameApp().productVersion, "v" + carried);
}

} // namespace
