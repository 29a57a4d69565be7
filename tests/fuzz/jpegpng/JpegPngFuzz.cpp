// Feeds arbitrary bytes to the JPEG or PNG reader (the first byte picks which): our source
// manager, read callback and error exits around the two libraries.
#include "graphics/ImageFile.h"
#include "tests/fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string name = data[0] & 1 ? "input.png" : "input.jpg";
    const std::string path = Quilo::fuzzing::WriteInput(name, data + 1, size - 1);
    Quilo::ImageLib::ReadImageFile(path, false);
    Quilo::fuzzing::RemoveInput(name);
    return 0;
}
