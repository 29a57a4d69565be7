// Feeds arbitrary bytes to the JPEG-2000 reader (a bare codestream or a JP2 file, told
// apart by their first bytes); the decode budget must keep every input within the
// fuzzer's memory limit.
#include "graphics/ImageFile.h"
#include "tests/fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = Quilo::fuzzing::WriteInput("input.jp2", data, size);
    Quilo::ImageLib::ReadImageFile(path, false);
    return 0;
}
