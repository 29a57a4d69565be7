// The demo bit buffer, the command encodings, and the demo file reader's answers to good,
// foreign and damaged files.
#include "framework/demo/DemoFile.h"
#include "../../support/ScratchFolder.h"
#include "framework/demo/Buffer.h"
#include "framework/demo/DemoFileNames.h"
#include "framework/demo/DemoPlayer.h"
#include "framework/demo/DemoRecorder.h"
#include "framework/demo/DemoWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace Quilo {
namespace {

// Fields of 3, 5 and 1 bits push every later field off byte boundaries, so the short, long and
// string must be read back at an unaligned position. Worked: 0b101 fills bits 0–2 and 0b11001
// fills bits 3–7, giving byte 0 = 0b11001101, and the lone 1 lands in bit 0 of byte 1.
TEST(Buffer, WritesLowestBitFirstAndReadsBackUnaligned) {
    Buffer buffer;
    buffer.WriteBits(0b101, 3);
    buffer.WriteBits(0b11001, 5);
    buffer.WriteBits(1, 1);
    buffer.WriteShort(0xBEEF); // straddles three bytes
    buffer.WriteLong(0x12345678);
    buffer.WriteString("ab");
    // Bit k is bit k % 8 of byte k / 8.
    EXPECT_EQ(buffer.Bytes()[0], 0b11001101);
    EXPECT_EQ(buffer.Bytes()[1] & 1, 1);
    // The string counts 16 bits of length prefix plus 8 bits for each of its two bytes: 9 + 16 +
    // 32 + 16 + 16.
    EXPECT_EQ(buffer.BitLength(), 9u + 16 + 32 + 16 + 16);

    EXPECT_EQ(buffer.ReadBits(3), 0b101u);
    // Read as signed, the five bits 0b11001 (25) give 25 - 32 = -7.
    EXPECT_EQ(buffer.ReadSignedBits(5), 0b11001 - 32); // the top bit read is the sign
    EXPECT_EQ(buffer.ReadBits(1), 1u);
    EXPECT_EQ(buffer.ReadShort(), 0xBEEF);
    EXPECT_EQ(buffer.ReadLong(), 0x12345678u);
    EXPECT_EQ(buffer.ReadString(), "ab");
    EXPECT_TRUE(buffer.AtEnd());
    EXPECT_FALSE(buffer.Overrun());
}

// Only eight bits exist, so the four missing high bits of the 12-bit read come back as zero. The
// string's two 0xFF bytes give a length prefix of 65535, and only the one byte after them is
// returned.
TEST(Buffer, ReadsPastTheEndGiveZerosAndSayOverrun) {
    const std::vector<uint8_t> bytes = {0xFF};
    Buffer buffer(bytes);
    EXPECT_EQ(buffer.ReadBits(12), 0xFFu);
    EXPECT_TRUE(buffer.Overrun());
    Buffer lying(std::vector<uint8_t>{0xFF, 0xFF, 'x'}); // claims 65535 bytes
    EXPECT_EQ(lying.ReadString(), "x");
    EXPECT_TRUE(lying.Overrun());
}

// Reads one header (delta, form bit, id) off a stream.
struct Header {
    uint32_t delta;
    bool shortForm;
    uint32_t id;
};
Header ReadHeader(Buffer& in) {
    Header h{};
    h.delta = in.ReadBits(4);
    h.shortForm = in.ReadBits(1) != 0;
    h.id = in.ReadBits(h.shortForm ? 1 : 5);
    return h;
}

// The 4-bit delta tops out at 15, so the 40-update gap becomes no-op (15), no-op (15), key-up
// (10). Both no-ops count as commands, which makes four in all. Key-down is id 3 and key-up id 4,
// each followed by the 8-bit key.
TEST(DemoRecorder, LongGapsAreBridgedByNoOpsOfFifteen) {
    DemoRecorder recorder;
    recorder.Key(0, true, 'A');
    recorder.Key(40, false, 'A');
    Buffer in(recorder.Stream().Bytes());
    const Header first = ReadHeader(in);
    EXPECT_EQ(first.delta, 0u);
    EXPECT_EQ(first.id, 3u);
    EXPECT_EQ(in.ReadBits(8), uint32_t('A'));
    for (int i = 0; i < 2; ++i) {
        const Header noOp = ReadHeader(in);
        EXPECT_EQ(noOp.delta, 15u);
        EXPECT_FALSE(noOp.shortForm);
        EXPECT_EQ(noOp.id, 31u);
    }
    const Header up = ReadHeader(in);
    EXPECT_EQ(up.delta, 10u);
    EXPECT_EQ(up.id, 4u);
    EXPECT_EQ(recorder.CommandCount(), 4);
}

// The first move starts from (0, 0) and is always long. A later move whose step from (100, 100) is
// at most 31 in each axis is stored short, as 12 argument bits. A step of 32 in x or -32 in y
// falls back to the long form: 10 header bits and 24 bits of absolute position.
TEST(DemoRecorder, SmallMovesAreShortAndLargeOnesAbsolute) {
    struct Case {
        int x, y;
        bool shortForm;
        int bits; // header + arguments
    };
    const Case cases[] = {
        {131, 69, true, 4 + 1 + 1 + 12},   // (31, -31) from (100, 100)
        {132, 100, false, 4 + 1 + 5 + 24}, // (32, 0)
        {100, 68, false, 4 + 1 + 5 + 24},  // (0, -32)
    };
    for (const Case& c : cases) {
        DemoRecorder recorder;
        recorder.MouseAt(0, 100, 100); // long: from (0, 0)
        const size_t before = recorder.Stream().BitLength();
        recorder.MouseAt(0, c.x, c.y);
        EXPECT_EQ(recorder.Stream().BitLength() - before, size_t(c.bits)) << c.x << "," << c.y;
        // The first Take consumes the absolute move to (100, 100), so the second returns the move
        // under test.
        DemoPlayer player{Buffer(recorder.Stream().Bytes())};
        player.Take();
        const auto move = player.Take();
        ASSERT_TRUE(move);
        EXPECT_EQ(move->shortForm, c.shortForm);
        if (c.shortForm) {
            EXPECT_EQ(move->first, 31);
            EXPECT_EQ(move->second, -31);
        } else {
            EXPECT_EQ(move->first, c.x);
            EXPECT_EQ(move->second, c.y);
        }
    }
    // The recorder starts at (0, 0), so a move there records nothing.
    DemoRecorder still;
    still.MouseAt(3, 0, 0);
    EXPECT_EQ(still.CommandCount(), 0); // no move, no command
}

// One of each command kind. Each must come out with its update, its form and its decoded
// arguments, including the negative char and the wheel value.
TEST(DemoPlayer, ReadsBackEveryCommandAtItsUpdate) {
    DemoRecorder recorder;
    const std::vector<uint8_t> value = {1, 2, 3};
    // The long form keeps 12 bits a coordinate, so x becomes 5000 & 4095 = 904.
    recorder.MouseAt(2, 5000, 7); // 12 bits keep 5000 & 4095
    recorder.MouseButton(2, true, -2);
    recorder.Activate(3, false);
    recorder.Minimize(4, true);
    recorder.Key(5, true, 0x70);
    recorder.Char(6, char(-3));
    recorder.Simple(20, DemoCommandId::Close);
    recorder.SettingsRead(21, true, 4, value);
    recorder.SettingsRead(21, false, 0, {});
    recorder.SettingsWrite(22, true);
    recorder.Wheel(23, -2);
    recorder.DisplayInit(24, true, 60);

    DemoPlayer player{Buffer(recorder.Stream().Bytes())};
    struct Expect {
        int update;
        bool shortForm;
        DemoCommandId id;
        int first, second;
    };
    const Expect expected[] = {
        {2, false, DemoCommandId::MouseAt, 5000 & 4095, 7},
        {2, true, DemoCommandId::MouseButton, 1, -2},
        {3, false, DemoCommandId::Activate, 0, 0},
        {4, false, DemoCommandId::Minimize, 1, 0},
        {5, false, DemoCommandId::KeyDown, 0x70, 0},
        {6, false, DemoCommandId::Char, -3, 0},
    };
    for (const Expect& e : expected) {
        ASSERT_EQ(player.NextDue(), e.update);
        const auto command = player.Take();
        ASSERT_TRUE(command);
        EXPECT_TRUE(command->Is(e.shortForm, e.id)) << int(e.id);
        EXPECT_EQ(command->first, e.first) << int(e.id);
        EXPECT_EQ(command->second, e.second) << int(e.id);
    }
    // 20 - 6 = 14 fits the 4-bit delta, so no no-op sits between the char and the close.
    EXPECT_EQ(player.NextDue(), 20); // a gap of 14 needs no bridging
    // TakeIf returns nothing and consumes nothing unless the next command matches, so the close at
    // update 20 blocks it.
    EXPECT_FALSE(player.TakeIf(false, DemoCommandId::SettingsRead)); // a close comes first
    EXPECT_TRUE(player.Take()->Is(false, DemoCommandId::Close));
    const auto read = player.TakeIf(false, DemoCommandId::SettingsRead);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->ok);
    EXPECT_EQ(read->valueType, 4u);
    EXPECT_EQ(read->bytes, value);
    EXPECT_FALSE(player.TakeIf(false, DemoCommandId::SettingsRead)->ok);
    EXPECT_TRUE(player.TakeIf(false, DemoCommandId::SettingsWrite)->ok);
    EXPECT_EQ(player.Take()->first, -2);
    const auto display = player.Take();
    EXPECT_EQ(display->first, 1);
    EXPECT_EQ(display->second, 60);
    // The last byte's unused bits after the display command decode as no further command.
    EXPECT_FALSE(player.NextDue()); // the padding bits are no command
    EXPECT_TRUE(player.Exhausted());
}

// Built afresh on each call so that tests can compare a read-back file against an untouched copy.
DemoFile SampleDemo() {
    DemoFile demo;
    demo.loadTick = 1234;
    demo.version = "v1.0";
    demo.markers = {{"start", 10}, {"boss", 900}};
    demo.demoLength = 1000;
    DemoRecorder recorder;
    recorder.Key(5, true, 'A');
    demo.commands = recorder.Stream();
    return demo;
}

TEST(DemoFile, WritesAndReadsBackEveryField) {
    testing::ScratchFolder folder;
    // An empty string means success for both saving and loading.
    ASSERT_EQ(SaveDemoFile("a.dmo", SampleDemo()), "");
    DemoFile read;
    ASSERT_EQ(LoadDemoFile("a.dmo", "v1.0", read), "");
    EXPECT_EQ(read.loadTick, 1234u);
    EXPECT_EQ(read.markers, SampleDemo().markers);
    EXPECT_EQ(read.demoLength, 1000);
    EXPECT_EQ(read.commands.Bytes(), SampleDemo().commands.Bytes());
    const std::vector<uint8_t> bytes = SerializeDemoFile(SampleDemo());
    // Bytes 0–3 hold the magic and byte 4 starts the file-version long, whose low byte is 2.
    EXPECT_EQ(bytes[0], 0x78);
    EXPECT_EQ(bytes[3], 0x42);
    EXPECT_EQ(bytes[4], 2); // file version
}

// Overwrites four bytes at `at` with `value`, lowest byte first; the caller must leave at + 4
// within the vector.
void PutLong(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

TEST(DemoFile, EveryProblemGetsItsMessage) {
    testing::ScratchFolder folder;
    DemoFile ignored;
    EXPECT_EQ(LoadDemoFile("missing.dmo", "v1.0", ignored), "Demo file not found: missing.dmo");
    std::filesystem::create_directory("folder.dmo");
    // A directory with the demo's name is reported as not found, the same as an absent file.
    EXPECT_EQ(LoadDemoFile("folder.dmo", "v1.0", ignored), "Demo file not found: folder.dmo");

    const std::vector<uint8_t> good = SerializeDemoFile(SampleDemo());
    // The command stream ends the file, so it starts at the file size minus its own byte count.
    const size_t streamAt = good.size() - SampleDemo().commands.Bytes().size();
    // The marker-block size follows the magic, file version and load tick (4 bytes each) and the
    // version string ("v1.0": 2 length bytes + 4).
    const size_t markerSizeAt = 4 + 4 + 4 + 2 + 4;
    // Returns a copy of the good file with one change applied, so each case damages just one
    // field.
    auto with = [&](auto change) {
        std::vector<uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* appVersion;
        const char* message;
    };
    const Case cases[] = {
        {"good", good, "v1.0", ""},
        {"other version", good, "v1.1", "This demo file appears to be for 'v1.0'"},
        {"magic", with([](auto& b) { b[0] ^= 1; }), "v1.0", "Invalid demo file."},
        {"empty", {}, "v1.0", "Invalid demo file."},
        {"huge marker block", with([&](auto& b) { PutLong(b, markerSizeAt, 0xFFFFFFF0u); }), "v1.0",
         "Invalid demo file."},
        {"marker block eats the length",
         with([&](auto& b) { PutLong(b, markerSizeAt, uint32_t(good.size() - markerSizeAt - 8)); }),
         "v1.0", "Invalid demo file."},
        {"huge marker count", with([&](auto& b) { PutLong(b, markerSizeAt + 4, 0x7FFFFFFF); }),
         "v1.0", "Invalid demo file."},
        {"no commands", std::vector<uint8_t>(good.begin(), good.begin() + long(streamAt)), "v1.0",
         "Invalid demo file."},
        // Taken as the unsigned counts they are: longer than any run can count.
        {"length of 2^31 updates", with([&](auto& b) { PutLong(b, streamAt - 4, 0x80000000u); }),
         "v1.0", "Invalid demo file."},
        {"marker at 2^31 updates",
         with([&](auto& b) { PutLong(b, markerSizeAt + 4 + 4 + 2 + 5, 0x80000000u); }), "v1.0",
         "Invalid demo file."},
        {"longest length", with([&](auto& b) { PutLong(b, streamAt - 4, 0x7FFFFFFFu); }), "v1.0",
         ""},
        {"version with a terminal escape and a line break", SerializeDemoFile([] {
             DemoFile demo = SampleDemo();
             // The expected message escapes each control byte, quote, backslash and non-ASCII
             // byte, so the file's text cannot act on the terminal.
             demo.version = "v1\x1B[2J\n\"\\\xE9";
             return demo;
         }()),
         "v1.0", "This demo file appears to be for 'v1\\x1B[2J\\n\\\"\\\\\\xE9'"},
    };
    for (const Case& c : cases) {
        DemoFile demo;
        EXPECT_EQ(ParseDemoFile(c.bytes, c.appVersion, demo), c.message) << c.what;
    }
    // Every cut before the command stream is refused.
    for (size_t size = 0; size <= streamAt; ++size) {
        DemoFile demo;
        EXPECT_NE(ParseDemoFile({good.data(), size}, "v1.0", demo), "") << size;
    }
}

TEST(DemoFile, WhatAFileMayTakeInMemoryIsBounded) {
    // Empty-named markers: six bytes each in the file, far more once read.
    const auto withMarkers = [](uint32_t count) {
        Buffer block;
        block.WriteLong(count);
        for (uint32_t i = 0; i < count; ++i) {
            block.WriteString("");
            block.WriteLong(i);
        }
        // The current layout: magic, file version, load tick, version string, marker-block size,
        // block, length, then one command byte.
        Buffer file;
        file.WriteLong(kDemoMagic);
        file.WriteLong(kDemoFileVersion);
        file.WriteLong(0);
        file.WriteString("v1.0");
        file.WriteLong(uint32_t(block.Bytes().size()));
        file.WriteBytes(block.Bytes());
        file.WriteLong(100);
        file.WriteByte(0);
        return file.Bytes();
    };
    DemoFile demo;
    EXPECT_EQ(ParseDemoFile(withMarkers(1000), "v1.0", demo), "");
    EXPECT_EQ(demo.markers.size(), 1000u);
    // Within the file's own size limit, but their memory is not.
    const uint32_t tooMany = uint32_t(kDemoBudgetBytes / sizeof(DemoMarker)) + 1;
    EXPECT_EQ(ParseDemoFile(withMarkers(tooMany), "v1.0", demo), "Invalid demo file.");
    // A refused parse leaves the earlier parse's 1000 markers in place.
    EXPECT_EQ(demo.markers.size(), 1000u); // left as it was
}

// Version 1 files have the length directly after the version string, and everything after it is
// commands.
TEST(DemoFile, OlderVersionsHaveNoMarkerBlock) {
    Buffer old;
    old.WriteLong(kDemoMagic);
    old.WriteLong(1);
    old.WriteLong(77);
    old.WriteString("v1.0");
    old.WriteLong(500);
    old.WriteByte(0x2A);
    DemoFile demo;
    ASSERT_EQ(ParseDemoFile(old.Bytes(), "v1.0", demo), "");
    EXPECT_EQ(demo.demoLength, 500);
    EXPECT_TRUE(demo.markers.empty());
    EXPECT_EQ(demo.commands.Bytes(), std::vector<uint8_t>{0x2A});
}

// The file a recording grows while it runs holds, after every append, exactly the commands
// recorded so far: a command that ends inside a byte shares it with the next one, so
// that byte is written again as it fills.
TEST(DemoWriter, TheUnfinishedFileHoldsEveryCommandRecordedSoFar) {
    testing::ScratchFolder folder;
    DemoFile header;
    header.version = "v1.0";
    DemoWriter writer;
    ASSERT_EQ(writer.Open("run.dmo", header), "");
    DemoRecorder recorder;
    DemoFile read;
    for (int update = 1; update <= 20; ++update) {
        // 18 bits each: the stream ends at every other place inside a byte.
        recorder.Key(update, update % 2 == 0, 'A' + update);
        ASSERT_EQ(writer.Append(recorder.Stream(), update), "");
        // Append writes to the name with ".recording" added. It must read back after every append,
        // with the length equal to the update passed.
        ASSERT_EQ(LoadDemoFile("run.dmo.recording", "v1.0", read), "") << update;
        ASSERT_EQ(read.commands.Bytes(), recorder.Stream().Bytes()) << update;
        EXPECT_EQ(read.demoLength, update);
    }
    recorder.Simple(30, DemoCommandId::Close);
    // Finish writes the final name and, as checked below, removes the ".recording" file.
    ASSERT_EQ(writer.Finish(recorder.Stream(), 30), "");
    ASSERT_EQ(LoadDemoFile("run.dmo", "v1.0", read), "");
    EXPECT_EQ(read.commands.Bytes(), recorder.Stream().Bytes());
    EXPECT_EQ(read.demoLength, 30);
    EXPECT_FALSE(std::filesystem::exists("run.dmo.recording"));
}

// "-recnum": the oldest numbered recordings go once a new one is saved, down to the number
// kept; the one just saved, unfinished ones (another copy may be writing one) and anything
// that is not a regular file stay.
TEST(DemoFileNames, OnlyFinishedOlderRecordingsAreRemovedDownToTheNumberKept) {
    testing::ScratchFolder folder;
    for (const char* name : {"z1.dmo", "z2.dmo.recording", "z4.dmo", "z5.dmo", "z7.dmo"})
        std::ofstream(name) << "demo";
    std::filesystem::create_directory("z3.dmo");
    // A link is no finished demo either; where no link can be made (Windows without the
    // privilege for one), a folder stands in for it.
    std::error_code noLink;
    // The error_code overload reports failure instead of throwing.
    std::filesystem::create_symlink("z5.dmo", "z6.dmo", noLink);
    if (noLink) std::filesystem::create_directory("z6.dmo");
    // The next number follows the highest used, 7, and counts the directory, the link and the
    // unfinished file.
    EXPECT_EQ(NextRecordingNumber("z", ""), 8);
    EXPECT_EQ(NumberedDemoFiles("z"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // With 3 kept, 1, 4 and 5 go. 2 is unfinished, 3 and 6 are no regular files, and 7 is the one
    // just saved.
    RemoveOldestRecordings("z", 3, 7, "");
    EXPECT_EQ(NumberedDemoFiles("z"), (std::vector<int>{2, 3, 6, 7}));
    EXPECT_TRUE(std::filesystem::is_regular_file("z2.dmo.recording"));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status("z6.dmo")));
    // Nothing removable is left, so keeping only 1 changes nothing.
    RemoveOldestRecordings("z", 1, 7, "");
    EXPECT_EQ(NumberedDemoFiles("z"), (std::vector<int>{2, 3, 6, 7}));
}

// Only a relative demo path is put below the application-data folder.
TEST(DemoFileNames, AbsolutePathsOfEverySystemAreTakenAsGiven) {
    // A drive letter counts only with a separator after it and only at the start. A digit is no
    // drive. A leading slash or backslash, single or doubled, is absolute.
    const struct {
        const char* path;
        bool absolute;
    } cases[] = {
        {"/a", true},
        {"C:\\demos\\a.dmo", true},
        {"c:/demos/a.dmo", true},
        {"\\\\server\\share\\a.dmo", true},
        {"//server/share/a.dmo", true},
        {"\\a.dmo", true},
        {"a/b", false},
        {"", false},
        {"a.dmo", false},
        {"C:", false},
        {"C:a.dmo", false},
        {"1:\\a.dmo", false},
        {"demos\\C:\\a.dmo", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
}

} // namespace
} // namespace Quilo
