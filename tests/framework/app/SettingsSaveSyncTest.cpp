// A settings save must reach the disk before it takes the settings file's name: a power cut
// just after a rename whose data is still only in memory leaves an empty or partial file
// where the player's settings were. The program's fsync and rename calls are traced here
// through definitions of our own, which the linker takes before the C library's and which
// pass every call on to it.
#include "../../support/ScratchFolder.h"
#include "framework/app/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The file a call was about: which file (device and inode) and how many bytes it held.
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
};

struct Rename {
    std::string to;
    FileState renamed;
    // The same file as last synced, or size -1 when it never was.
    FileState synced;
};

std::vector<FileState> syncedFiles;
std::vector<Rename> renames;

void NoteSync(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) == 0) syncedFiles.push_back({info.st_dev, info.st_ino, info.st_size});
}

void NoteRename(const char* from, const char* to) {
    struct stat info {};
    if (::lstat(from, &info) != 0) return;
    Rename rename{to, {info.st_dev, info.st_ino, info.st_size}, {}};
    for (const FileState& synced : syncedFiles) {
        if (synced.device == info.st_dev && synced.inode == info.st_ino) rename.synced = synced;
    }
    renames.push_back(rename);
}

template <typename Function> Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd) {
    NoteSync(fd);
    static const auto next = Next<int (*)(int)>("fsync");
    return next(fd);
}

extern "C" int fdatasync(int fd) {
    NoteSync(fd);
    static const auto next = Next<int (*)(int)>("fdatasync");
    return next(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    NoteRename(from, to);
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}

namespace Quilo {
namespace {

TEST(SettingsSaveSync, EveryByteIsOnTheDiskBeforeTheSaveTakesTheFilesName) {
    const testing::ScratchFolder scratch;
    std::ofstream("settings.ini") << "Old=i:1\n";
    SettingsStore store("settings.ini");
    ASSERT_TRUE(store.Load());
    store.WriteString("Name", std::string(100000, 'x'));
    syncedFiles.clear();
    renames.clear();
    ASSERT_TRUE(store.Flush());

    ASSERT_EQ(renames.size(), 1u);
    const Rename& save = renames.front();
    EXPECT_EQ(std::filesystem::path(save.to).filename(), "settings.ini");
    EXPECT_EQ(std::filesystem::file_size("settings.ini"), uintmax_t(save.renamed.size));
    EXPECT_EQ(save.synced.size, save.renamed.size)
        << (save.synced.size < 0 ? "never synced" : "synced before its last bytes were written");
}

} // namespace
} // namespace Quilo
