// Feeds arbitrary bytes to the settings file reader, then writes what it kept and reads
// that back: every value that survives a load must survive a save and a second load.
#include "framework/app/SettingsStore.h"
#include "tests/fuzz/FuzzFiles.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Quilo::fuzzing;
    const std::string path = WriteInput("settings.ini", data, size);
    Quilo::SettingsStore store(path);
    store.Load();
    for (const char* name : {"MusicVolume", "ScreenMode", "WaitForVSync", "Name"}) {
        store.ReadInt(name);
        store.ReadBool(name);
        store.ReadString(name);
    }
    // A file the store would not read is never written over; a value that would make the
    // file too large to read back is refused.
    if (store.FileLeftAlone()) {
        if (store.Flush()) std::abort();
        return 0;
    }
    if (!store.WriteString("Fuzz", "kept")) return 0;
    if (!store.Flush()) std::abort();
    Quilo::SettingsStore again(path);
    if (!again.Load() || again.ReadString("Fuzz") != "kept") std::abort();
    for (const char* name : {"MusicVolume", "ScreenMode", "WaitForVSync", "Name"})
        if (store.ReadInt(name) != again.ReadInt(name) ||
            store.ReadString(name) != again.ReadString(name))
            std::abort();
    return 0;
}
