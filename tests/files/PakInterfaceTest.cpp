/*
 * Tests PakInterface, which opens names from mounted archives first and falls back to the disk.
 * Each fixture test starts with main.pak written into a scratch working folder and mounted. The
 * tests cover name normalization, write modes that bypass the archive, reading, seeking, line
 * reading, wildcard search, later archives overriding earlier ones, damaged archives and the free
 * Pak* functions. A handle's entry is non-null when the file came from an archive and null when it
 * came from disk, and the tests use that to tell the two apart. Each stream opened with OpenStream
 * is released with CloseStream.
 */
#include "files/PakInterface.h"
#include "files/PakFormat.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace Quilo {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Reads in 7-byte chunks, so files longer than 7 bytes take several calls; it stops at the first
// read that returns 0.
std::string ReadAll(PakInterface& pak, PakFile* file) {
    std::string text;
    char chunk[7];
    size_t got = 0;
    while ((got = pak.ReadStream(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    return text;
}

// Works in a fresh folder that is also the working directory, with one mounted archive.
class PakInterfaceTest : public ::testing::Test {
  protected:
    // Each entry holds an archive name with backslashes, a number that search later reports as the
    // write time, and the content.
    void SetUp() override {
        const std::vector<PakWriterEntry> entries = {
            {"Data\\Gfx\\Foo.png", 1234, Bytes("foo-bytes")},
            {"Data\\Sfx\\a.ogg", 5, Bytes("ogg")},
            {"Data\\lines.txt", 6, Bytes("one\r\ntwo\r\nlast")},
            {"Data\\Gfx\\Bar.PNG", 7, Bytes("bar")},
            {"Other\\x.png", 8, Bytes("x")},
        };
        // The archive path is relative, so it lands in the scratch folder, which is the working
        // directory.
        ASSERT_TRUE(WritePakArchive("main.pak", entries));
        ASSERT_TRUE(pak_.MountArchive("main.pak"));
    }

    // Declared before root_ and pak_, so the folder exists before root_ refers to it, and it is
    // destroyed after pak_.
    Quilo::testing::ScratchFolder scratch_;
    const fs::path& root_ = scratch_.Root();
    // Constructed last; the free-function test shows GetPakInterface returns this object while the
    // fixture lives.
    PakInterface pak_;
};

TEST_F(PakInterfaceTest, NameSpellingsFindTheSameArchivedFile) {
    const std::string absolute = (root_ / "Data/Gfx/Foo.png").string();
    // Differing case, mixed or doubled separators, a .. step, a ./ prefix and an absolute path
    // under the root must all resolve to the same archive key.
    for (const std::string name :
         {"data/gfx/Foo.png", "DATA\\GFX\\FOO.PNG", "Data//Gfx\\foo.png",
          "Data\\Sfx\\..\\Gfx\\foo.png", "./Data/Gfx/Foo.png", absolute.c_str()}) {
        PakFile* file = pak_.OpenStream(name, "rb");
        ASSERT_NE(file, nullptr) << name;
        // A non-null entry shows the hit came from the archive, not from a disk file.
        EXPECT_NE(file->entry, nullptr) << name;
        EXPECT_EQ(ReadAll(pak_, file), "foo-bytes") << name;
        pak_.CloseStream(file);
    }
}

TEST_F(PakInterfaceTest, WritingModesBypassTheArchive) {
    for (const char* mode : {"w", "ab", "r+"}) {
        PakFile* file = pak_.OpenStream("Data/Gfx/Foo.png", mode);
        // The folder does not exist on disk, so the real open fails instead of the archive hit.
        EXPECT_EQ(file, nullptr) << mode;
        // CloseStream is given the null handle here and must tolerate it.
        pak_.CloseStream(file);
    }
    fs::create_directories("Data/Gfx");
    // With the folder now on disk, "w" creates an empty disk file, so the handle has no entry.
    PakFile* written = pak_.OpenStream("Data\\Gfx\\Foo.png", "w");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->entry, nullptr);
    pak_.CloseStream(written);
    // Read modes in any case, text or binary, still reach the archive even though a disk file of
    // that name now exists, so the archive takes precedence.
    for (const char* mode : {"r", "RB", "rt"}) {
        PakFile* file = pak_.OpenStream("Data/Gfx/Foo.png", mode);
        ASSERT_NE(file, nullptr);
        EXPECT_NE(file->entry, nullptr) << mode;
        pak_.CloseStream(file);
    }
}

TEST_F(PakInterfaceTest, NamesMissingFromTheArchiveComeFromDisk) {
    WriteFile(root_ / "loose.txt", "loose");
    PakFile* file = pak_.OpenStream("loose.txt", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->entry, nullptr);
    EXPECT_EQ(ReadAll(pak_, file), "loose");
    pak_.CloseStream(file);
    // A name found in neither the archive nor on disk gives null.
    EXPECT_EQ(pak_.OpenStream("missing.txt", "rb"), nullptr);
    // Every reader (pictures, fonts, sounds) opens through here: a FIFO or a folder under
    // a data name is refused at once instead of hanging the program.
    ASSERT_EQ(::mkfifo("fifo.png", 0600), 0);
    fs::create_directory("folder.png");
    EXPECT_EQ(pak_.OpenStream("fifo.png", "rb"), nullptr);
    EXPECT_EQ(pak_.OpenStream("folder.png", "rb"), nullptr);
    // Mounting a FIFO fails as well.
    EXPECT_FALSE(pak_.MountArchive("fifo.png"));
}

TEST_F(PakInterfaceTest, SeekTellAndReadAtTheEnd) {
    PakFile* file = pak_.OpenStream("Data/Gfx/Foo.png", "rb");
    ASSERT_NE(file, nullptr);
    // SEEK_END returns 0 on success, leaving the position at the entry's 9-byte length
    // ("foo-bytes").
    EXPECT_EQ(pak_.SeekStream(file, 0, SEEK_END), 0);
    EXPECT_EQ(pak_.TellStream(file), 9);
    EXPECT_TRUE(pak_.AtStreamEnd(file));
    char buffer[8] = {};
    // At the end, a read returns 0 elements and GetStreamChar returns -1.
    EXPECT_EQ(pak_.ReadStream(buffer, 1, 4, file), 0u);
    EXPECT_EQ(pak_.GetStreamChar(file), -1);

    // Seeks clamp to the file.
    pak_.SeekStream(file, 100, SEEK_SET);
    EXPECT_EQ(pak_.TellStream(file), 9);
    pak_.SeekStream(file, -100, SEEK_CUR);
    EXPECT_EQ(pak_.TellStream(file), 0);
    // INT64_MIN and INT64_MAX offsets clamp to the two ends instead of overflowing the position
    // arithmetic.
    pak_.SeekStream(file, INT64_MIN, SEEK_END);
    EXPECT_EQ(pak_.TellStream(file), 0);
    pak_.SeekStream(file, INT64_MAX, SEEK_CUR);
    EXPECT_EQ(pak_.TellStream(file), 9);

    // Three bytes left and elements of four: the bytes are copied, no whole element.
    pak_.SeekStream(file, -3, SEEK_END);
    // Only three bytes remain, so no whole 4-byte element is read and 0 is returned; even so,
    // "tes" is copied into buffer and the position moves to 9.
    EXPECT_EQ(pak_.ReadStream(buffer, 4, 1, file), 0u);
    EXPECT_EQ(std::string(buffer, 3), "tes");
    EXPECT_EQ(pak_.TellStream(file), 9);
    // An element size of 0 reads nothing.
    EXPECT_EQ(pak_.ReadStream(buffer, 0, 5, file), 0u);

    pak_.SeekStream(file, 0, SEEK_SET);
    EXPECT_EQ(pak_.GetStreamChar(file), 'f');
    // Pushing back 'z' after reading 'f' only steps the position back to 0, so the next read gives
    // the data's 'f', not 'z'.
    pak_.UngetStreamChar('z', file);
    EXPECT_EQ(pak_.GetStreamChar(file), 'f');
    pak_.SeekStream(file, 0, SEEK_SET);
    // At position 0, an unget does not move before the start.
    pak_.UngetStreamChar('z', file);
    EXPECT_EQ(pak_.TellStream(file), 0);
    pak_.CloseStream(file);
}

TEST_F(PakInterfaceTest, LinesDropCarriageReturns) {
    WriteFile(root_ / "disk-lines.txt", "one\r\ntwo\r\nlast");
    for (const char* name : {"Data/lines.txt", "disk-lines.txt"}) {
        // The archived copy and the disk copy must give the same lines in text mode.
        PakFile* file = pak_.OpenStream(name, "rt");
        ASSERT_NE(file, nullptr);
        char line[16];
        ASSERT_NE(pak_.GetStreamLine(line, sizeof line, file), nullptr);
        EXPECT_STREQ(line, "one\n") << name;
        // A buffer of 3 holds two characters and the terminator, so "two\n" comes back as "tw" and
        // then "o\n".
        ASSERT_NE(pak_.GetStreamLine(line, 3, file), nullptr);
        EXPECT_STREQ(line, "tw") << name;
        ASSERT_NE(pak_.GetStreamLine(line, sizeof line, file), nullptr);
        EXPECT_STREQ(line, "o\n") << name;
        ASSERT_NE(pak_.GetStreamLine(line, sizeof line, file), nullptr);
        // The last line has no newline and is returned as is; the call after it returns null at
        // end of file.
        EXPECT_STREQ(line, "last") << name;
        EXPECT_EQ(pak_.GetStreamLine(line, sizeof line, file), nullptr) << name;
        pak_.CloseStream(file);
    }
}

TEST_F(PakInterfaceTest, SearchListsArchiveEntriesThenDisk) {
    WriteFile(root_ / "Data/disk.png", "d");
    WriteFile(root_ / "Data/skip.txt", "s");
    PakFindData found;
    std::vector<std::string> names;
    std::vector<uint32_t> attributes;
    // Matching is case-insensitive, so Bar.PNG matches *.png, while a.ogg, Other\x.png and the
    // disk file skip.txt are left out.
    PakSearch* search = pak_.FindFirstFile("Data/*.png", &found);
    ASSERT_NE(search, nullptr);
    do {
        names.push_back(found.fileName);
        attributes.push_back(found.attributes);
    } while (pak_.FindNextFile(search, &found));
    pak_.FindClose(search);
    // Archive keys in order (nested ones flagged as folders), then the disk.
    EXPECT_EQ(names, (std::vector<std::string>{"Bar.PNG", "Foo.png", "disk.png"}));
    EXPECT_EQ(attributes,
              (std::vector<uint32_t>{PakFindData::kDirectory, PakFindData::kDirectory, 0}));

    ASSERT_NE(search = pak_.FindFirstFile("Data\\Gfx\\Foo.*", &found), nullptr);
    EXPECT_EQ(found.fileName, "Foo.png");
    // size is the entry's 9 content bytes, and writeTime is the 1234 given when the archive was
    // written.
    EXPECT_EQ(found.size, 9u);
    EXPECT_EQ(found.writeTime, 1234u);
    EXPECT_FALSE(pak_.FindNextFile(search, &found));
    pak_.FindClose(search);

    // A folder absent from both the archive and the disk gives null.
    EXPECT_EQ(pak_.FindFirstFile("Nothing\\*.png", &found), nullptr);
    // Without a '*' only the disk is searched.
    EXPECT_EQ(pak_.FindFirstFile("Data\\Gfx\\Foo.png", &found), nullptr);
}

TEST_F(PakInterfaceTest, LaterArchivesOverrideEarlierNames) {
    // The name differs only in case from main.pak's Data\Sfx\a.ogg, so once mounted it replaces
    // that entry.
    ASSERT_TRUE(WritePakArchive("second.pak", {{"Data\\Sfx\\A.OGG", 0, Bytes("newer")}}));
    ASSERT_TRUE(pak_.MountArchive("second.pak"));
    PakFile* file = pak_.OpenStream("data/sfx/a.ogg", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(pak_, file), "newer");
    pak_.CloseStream(file);
}

TEST_F(PakInterfaceTest, DamagedArchivesRegisterOnlyWhatTheirDataBacks) {
    const std::vector<uint8_t> good =
        BuildPakArchive({{"first.txt", 0, Bytes("1111")}, {"second.txt", 0, Bytes("2222")}});
    // Writes the first keep bytes of the good archive and mounts them in a fresh PakInterface.
    // Returns whether the mount succeeded, plus the contents of whichever of the two files then
    // open.
    const auto mountCut = [&](const char* path, size_t keep) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(good.data()), std::streamsize(keep));
        PakInterface pak;
        const bool mounted = pak.MountArchive(path);
        std::vector<std::string> readable;
        for (const char* name : {"first.txt", "second.txt"}) {
            if (PakFile* file = pak.OpenStream(name, "rb")) {
                readable.push_back(ReadAll(pak, file));
                pak.CloseStream(file);
            }
        }
        return std::make_pair(mounted, readable);
    };
    using Strings = std::vector<std::string>;
    EXPECT_EQ(mountCut("whole.pak", good.size()), std::make_pair(true, Strings{"1111", "2222"}));
    // One byte short: the mount reports failure, yet the first file is still registered because
    // its data lies wholly in the kept bytes; the second file is not.
    EXPECT_EQ(mountCut("short.pak", good.size() - 1), std::make_pair(false, Strings{"1111"}));
    // Cut to 20 or 3 bytes, nothing is registered.
    EXPECT_EQ(mountCut("table.pak", 20), std::make_pair(false, Strings{}));
    EXPECT_EQ(mountCut("header.pak", 3), std::make_pair(false, Strings{}));

    std::vector<uint8_t> wrongVersion = good;
    // Flipping the low bit of byte 4 changes the version field, so the mount is refused and none
    // of the archive's names resolve.
    wrongVersion[4] ^= 1;
    std::ofstream("version.pak", std::ios::binary)
        .write(reinterpret_cast<const char*>(wrongVersion.data()),
               std::streamsize(wrongVersion.size()));
    PakInterface pak;
    EXPECT_FALSE(pak.MountArchive("version.pak"));
    EXPECT_EQ(pak.OpenStream("first.txt", "rb"), nullptr);
    // The archive file itself stays readable through the layer.
    PakFile* self = pak.OpenStream("VERSION.PAK", "rb");
    ASSERT_NE(self, nullptr);
    // Unlike the loose disk files opened earlier, this handle carries an entry.
    EXPECT_NE(self->entry, nullptr);
    pak.CloseStream(self);
    // A missing archive file also fails to mount.
    EXPECT_FALSE(pak.MountArchive("no-such.pak"));
}

TEST_F(PakInterfaceTest, FreeFunctionsGoThroughTheFirstLayer) {
    // The fixture's pak_ is what GetPakInterface returns, so PakOpen resolves the upper-case name
    // through its archive.
    ASSERT_EQ(GetPakInterface(), &pak_);
    PakFileHandle file(PakOpen("DATA/GFX/FOO.PNG", "rb"));
    ASSERT_NE(file, nullptr);
    char buffer[3];
    // Reading three bytes leaves the position at 3.
    EXPECT_EQ(PakRead(buffer, 1, 3, file.get()), 3u);
    EXPECT_EQ(PakTell(file.get()), 3);
}

TEST(PakInterfaceWithoutLayer, FreeFunctionsReadTheFileSystem) {
    // With no PakInterface registered, the free functions open files straight from the file
    // system.
    ASSERT_EQ(GetPakInterface(), nullptr);
    // An absolute path built from ZUBBOS_SOURCE_DIR; that header starts with "//", which the read
    // below checks.
    PakFileHandle file(PakOpen(ZUBBOS_SOURCE_DIR "/files/PakInterface.h", "rb"));
    ASSERT_NE(file, nullptr);
    char buffer[2];
    EXPECT_EQ(PakRead(buffer, 1, 2, file.get()), 2u);
    EXPECT_EQ(std::string(buffer, 2), "//");
    // Opening through the free functions did not register a layer.
    EXPECT_EQ(GetPakInterface(), nullptr);
}

} // namespace
} // namespace Quilo
