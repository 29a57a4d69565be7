// zubbos-assetgen: writes the game's generated data tree (pictures, sounds) into the
// folder given on the command line. Every output is deterministic. Jobs run on up to
// two threads; any failed job makes the program report it and exit with status 1.
#include "picture/BmpFile.h"
#include "picture/Icon.h"
#include "picture/IconFile.h"
#include "picture/Installer.h"
#include "picture/Palette.h"
#include "picture/Pictures.h"
#include "sound/Sounds.h"
#include "sound/VorbisWriter.h"
#include "tools/common/FaceLookup.h"
#include "tools/common/ToolHelp.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr Quilo::Tools::ToolInfo kTool = {
    "zubbos-assetgen", "usage: zubbos-assetgen DATA_DIR",
    "Generates the game's pictures (DATA_DIR/Gfx), its mastered sounds (DATA_DIR/Sfx),\n"
    "its icons (DATA_DIR/Icons: PNGs for Linux desktops, an .ico for Windows) and the\n"
    "Windows installer's pictures (DATA_DIR/Installer: bitmaps).\n"
    "Every run writes the same bytes on every machine. The text on the pictures is set\n"
    "in DejaVu faces found through fontconfig (Debian packages fonts-dejavu-core and\n"
    "fonts-dejavu-extra). The build runs it; the fonts come from zubbos-fontmake.\n"
    "\n"
    "  DATA_DIR   the data folder to write into; created when missing\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be made, 2 bad usage.\n"
    "Example: zubbos-assetgen Data\n"};

// Every face is checked before any work, so a missing package is named at once rather
// than after the sounds have been rendered.
bool FacesInstalled() {
    bool ok = true;
    for (const Quilo::Tools::RequiredFace& face : Quilo::Tools::RequiredFaces()) {
        std::string error;
        if (!Quilo::Tools::FindFaceFile(face.name, error).empty()) continue;
        std::fprintf(stderr, "zubbos-assetgen: %s\n", error.c_str());
        ok = false;
    }
    return ok;
}

struct Job {
    std::string name;
    std::function<bool()> run;
};

std::vector<Job> SoundJobs(const std::filesystem::path& sfx) {
    std::vector<Job> jobs;
    uint32_t serial = 0x5A0B0000;
    for (assetgen::SoundRecipe& recipe : assetgen::SoundCatalogue()) {
        const std::string path = (sfx / recipe.fileName).string();
        jobs.push_back(
            {recipe.fileName, [path, recipe, serial] {
                 return assetgen::WriteFileBytes(
                     assetgen::EncodeWithHeadroom(assetgen::MakeFinished(recipe), serial, 0.3f),
                     path);
             }});
        ++serial;
    }
    return jobs;
}

std::vector<Job> PictureJobs(const std::filesystem::path& gfx) {
    std::vector<Job> jobs;
    for (assetgen::PictureRecipe& recipe : assetgen::PictureCatalogue()) {
        const std::string path = (gfx / recipe.fileName).string();
        jobs.push_back({recipe.fileName, [path, make = recipe.make] {
                            return assetgen::WritePicture(make(), path);
                        }});
    }
    return jobs;
}

// The desktop icon at the sizes an install puts into the icon theme.
std::vector<Job> IconJobs(const std::filesystem::path& icons) {
    std::vector<Job> jobs;
    for (const int size : {48, 128, 256}) {
        const std::string path = (icons / ("zubbos3-" + std::to_string(size) + ".png")).string();
        jobs.push_back({path, [path, size] {
                            return assetgen::WritePicture(assetgen::MakeIcon(size), path);
                        }});
    }
    // The Windows program's icon, at the sizes Explorer, the taskbar and the Start menu ask
    // for, each drawn at its own size.
    const std::string ico = (icons / "zubbos3.ico").string();
    jobs.push_back({ico, [ico] {
                        std::vector<assetgen::Canvas> pictures;
                        for (const int size : {16, 24, 32, 48, 256})
                            pictures.push_back(assetgen::MakeIcon(size));
                        return assetgen::WriteFileBytes(assetgen::EncodeIconFile(pictures), ico);
                    }});
    return jobs;
}

// The installer's side picture serves the uninstaller's welcome and finish pages too.
std::vector<Job> InstallerJobs(const std::filesystem::path& installer) {
    const std::string side = (installer / "side.bmp").string();
    const std::string header = (installer / "header.bmp").string();
    return {{side,
             [side] {
                 return assetgen::WriteFileBytes(
                     assetgen::EncodeBmpFile(assetgen::MakeInstallerSide()), side);
             }},
            {header, [header] {
                 return assetgen::WriteFileBytes(
                     assetgen::EncodeBmpFile(assetgen::MakeInstallerHeader()), header);
             }}};
}

// Runs the jobs, printing one line as each ends: the whole run takes a minute or more on
// two cores, and a silent minute looks like a hang.
bool RunAll(const std::vector<Job>& jobs) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex printLock;
    std::size_t finished = 0;
    const auto started = std::chrono::steady_clock::now();
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            const bool made = jobs[i].run();
            std::lock_guard lock(printLock);
            ++finished;
            if (!made) {
                ok = false;
                std::fprintf(stderr, "zubbos-assetgen: could not write %s\n", jobs[i].name.c_str());
                continue;
            }
            const std::chrono::duration<double> elapsed =
                std::chrono::steady_clock::now() - started;
            std::printf("zubbos-assetgen: [%zu/%zu] %s (%.0f s)\n", finished, jobs.size(),
                        jobs[i].name.c_str(), elapsed.count());
            std::fflush(stdout);
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& thread : pool)
        thread.join();
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = Quilo::Tools::AnswerHelpOrVersion(kTool, argc, argv))
        return *status;
    if (const std::optional<int> status = Quilo::Tools::RefuseUnknownOptions(kTool, argc, argv))
        return *status;
    if (argc != 2) return Quilo::Tools::UsageError(kTool, "");
    if (!FacesInstalled()) return 1;
    const std::filesystem::path data = argv[1];
    for (const char* folder : {"Sfx", "Gfx", "Icons", "Installer"}) {
        std::error_code error;
        std::filesystem::create_directories(data / folder, error);
        if (error) {
            std::fprintf(stderr, "zubbos-assetgen: cannot create %s: %s\n", (data / folder).c_str(),
                         error.message().c_str());
            return 1;
        }
    }
    std::vector<Job> jobs = PictureJobs(data / "Gfx");
    for (Job& job : IconJobs(data / "Icons"))
        jobs.push_back(std::move(job));
    for (Job& job : InstallerJobs(data / "Installer"))
        jobs.push_back(std::move(job));
    for (Job& job : SoundJobs(data / "Sfx"))
        jobs.push_back(std::move(job));
    return RunAll(jobs) ? 0 : 1;
}
