// Feeds arbitrary bytes to the demo file reader and plays every command of what it
// accepts: no read may leave the file, and the command stream must end.
#include "framework/demo/DemoFile.h"
#include "framework/demo/DemoPlayer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Quilo::DemoFile demo;
    if (!Quilo::ParseDemoFile({data, size}, "v1.0", demo).empty()) return 0;
    Quilo::DemoPlayer player(std::move(demo.commands));
    while (player.NextDue()) {
        player.TakeIf(false, Quilo::DemoCommandId::SettingsRead);
        player.Take();
    }
    return 0;
}
