// Feeds arbitrary bytes to archive mounting, then reads every registered file through the
// layer: no read may leave the mapping.
#include "files/PakFormat.h"
#include "files/PakInterface.h"
#include "tests/fuzz/FuzzFiles.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = Quilo::fuzzing::WriteInput("input.pak", data, size);
    Quilo::PakInterface pak;
    pak.MountArchive(path);
    const auto table = Quilo::ReadPakTable({data, size});
    if (!table) return 0;
    char buffer[64];
    for (const Quilo::PakTableEntry& entry : table->entries) {
        Quilo::PakFile* file = pak.OpenStream(entry.name, "rb");
        if (!file) continue;
        if (!file->entry) { // not backed by the archive: a real file, perhaps an endless one
            pak.CloseStream(file);
            continue;
        }
        while (pak.ReadStream(buffer, 3, sizeof buffer / 3, file) > 0) {
        }
        pak.SeekStream(file, -5, SEEK_END);
        while (pak.GetStreamLine(buffer, sizeof buffer, file)) {
        }
        pak.UngetStreamChar('x', file);
        pak.GetStreamChar(file);
        pak.CloseStream(file);
    }
    Quilo::PakFindData found;
    if (Quilo::PakSearch* search = pak.FindFirstFile("*.*", &found)) {
        while (pak.FindNextFile(search, &found)) {
        }
        pak.FindClose(search);
    }
    return 0;
}
