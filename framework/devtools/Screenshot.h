// Screenshot: the developer keys' picture files. SaveScreenshot copies the screen image
// and writes it as "image<N>.png" in `folder`/_screenshots (made when missing), N one
// above the highest number already there, and never over a file that is there.
// DumpImages writes every given image as "img<NNNN>.png" with a "thumb<NNNN>.jpg"
// thumbnail into `folder`/_dump and lists them in "imagelist.html" (size, bytes, format,
// flags), headed by the total allocation; an image without pixels is listed without a
// picture. An empty `folder` (no per-user folder) writes nothing.
//
// Every file is written atomically. Failures are reported on standard error; the functions
// return "" (screenshot) or false (dump) and leave what was written before in place.
#pragma once

#include "framework/devtools/ImageReport.h"

#include <string>
#include <vector>

namespace Quilo {

class MemoryImage;

// `folder` ends in a slash. Returns the file written.
std::string SaveScreenshot(const std::string& folder, MemoryImage& screen);

// The number the next screenshot in `screenshotFolder` gets: 1 + the highest N of the
// "image<N>.png" files there (1 when there are none); when the highest is the largest
// int, the lowest number not taken.
int NextScreenshotNumber(const std::string& screenshotFolder);

struct DumpEntry {
    MemoryImage* image = nullptr;
    ImageReport report;
};

bool DumpImages(const std::string& folder, const std::vector<DumpEntry>& images);

} // namespace Quilo
