// Feeds arbitrary bytes to the alpha-companion path: a colour file and a mask file of
// chosen types and names, loaded together by picture name.
#include "graphics/ImageFile.h"
#include "tests/fuzz/FuzzFiles.h"

#include <array>

namespace {

constexpr std::array<const char*, 4> kTypes = {".tga", ".gif", ".png", ".jpg"};
constexpr size_t kHeader = 4;

} // namespace

// Layout: colour type, mask type (bit 2: name the mask "X_" instead of "_X"), then a 2-byte
// length of the colour file, then the colour file and the mask file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Quilo::fuzzing;
    if (size < kHeader) return 0;
    for (const char* type : kTypes) {
        RemoveInput(std::string("pic") + type);
        RemoveInput(std::string("_pic") + type);
        RemoveInput(std::string("pic_") + type);
    }
    const char* colourType = kTypes[data[0] % kTypes.size()];
    const char* maskType = kTypes[data[1] % kTypes.size()];
    const bool maskAfter = (data[1] & 4) != 0;
    const size_t colourSize =
        std::min<size_t>(size_t(data[2]) | size_t(data[3]) << 8, size - kHeader);
    const uint8_t* colour = data + kHeader;
    if (colourSize > 0) WriteInput(std::string("pic") + colourType, colour, colourSize);
    if (size - kHeader > colourSize)
        WriteInput(std::string(maskAfter ? "pic_" : "_pic") + maskType, colour + colourSize,
                   size - kHeader - colourSize);
    Quilo::ImageLib::ReadImageFile(ScratchFolder() + "/pic", true);
    return 0;
}
