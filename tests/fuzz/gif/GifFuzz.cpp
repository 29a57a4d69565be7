// Feeds arbitrary bytes to the GIF reader as a .gif file.
#include "graphics/ImageFile.h"
#include "tests/fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = Quilo::fuzzing::WriteInput("input.gif", data, size);
    Quilo::ImageLib::ReadImageFile(path, false);
    return 0;
}
