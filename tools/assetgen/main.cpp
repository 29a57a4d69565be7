// zubbos-assetgen: writes the game's generated data tree (pictures, sounds) into the
// folder given on the command line. Every output is deterministic. Jobs run on up to
// two threads; any failed job makes the program report it and exit with status 1.
#include "picture/Palette.h"
#include "picture/Pictures.h"
#include "sound/Sounds.h"
#include "sound/VorbisWriter.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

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

bool RunAll(const std::vector<Job>& jobs) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex printLock;
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            if (jobs[i].run()) continue;
            ok = false;
            std::lock_guard lock(printLock);
            std::fprintf(stderr, "zubbos-assetgen: could not write %s\n", jobs[i].name.c_str());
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
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::printf("usage: zubbos-assetgen DATA_DIR\n"
                    "Writes the game's pictures into DATA_DIR/Gfx and its mastered sounds into\n"
                    "DATA_DIR/Sfx. Every run writes the same bytes.\n");
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: zubbos-assetgen DATA_DIR\n");
        return 2;
    }
    const std::filesystem::path data = argv[1];
    std::error_code error;
    std::filesystem::create_directories(data / "Sfx", error);
    std::filesystem::create_directories(data / "Gfx", error);
    if (error) {
        std::fprintf(stderr, "zubbos-assetgen: cannot create %s: %s\n", data.c_str(),
                     error.message().c_str());
        return 1;
    }
    std::vector<Job> jobs = PictureJobs(data / "Gfx");
    for (Job& job : SoundJobs(data / "Sfx"))
        jobs.push_back(std::move(job));
    return RunAll(jobs) ? 0 : 1;
}
