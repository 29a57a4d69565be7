/*
 * Writes screenshots and image dumps into subfolders named by appending "_screenshots/" or
 * "_dump/" to the given folder path. A screenshot takes the number after the highest imageN.png
 * already there. A dump writes each image as a PNG with a JPEG thumbnail, plus an HTML table of
 * sizes, formats and flags written through AtomicFile. Failures are reported on stderr and come
 * back as "" or false.
 */
#include "framework/devtools/Screenshot.h"

#include "files/AtomicFile.h"
#include "graphics/Graphics.h"
#include "graphics/ImageFile.h"
#include "graphics/MemoryImage.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <set>

namespace Quilo {
namespace {

// Thumbnails fit in a square this large.
constexpr int kThumbnailSize = 64;

bool MakeFolder(const std::string& path) {
    std::error_code error;
    // The error_code form reports failure instead of throwing; a folder that already exists is not
    // an error.
    std::filesystem::create_directories(path, error);
    if (!error) return true;
    std::fprintf(stderr, "Cannot create %s: %s\n", path.c_str(), error.message().c_str());
    return false;
}

std::string Numbered(const char* pattern, int number) {
    char name[32];
    // The pattern holds one %d; names longer than 31 characters are cut short.
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

// A copy of the pixels in the form the image writers take.
ImageLib::LoadedImage PixelsOf(MemoryImage& image) {
    const uint32_t* pixels = image.GetPixels();
    const size_t count = size_t(image.GetWidth()) * size_t(image.GetHeight());
    return {image.GetWidth(), image.GetHeight(), std::vector<uint32_t>(pixels, pixels + count)};
}

MemoryImage MakeThumbnail(MemoryImage& image) {
    // The longest side is scaled to kThumbnailSize and the other in proportion, each at least one
    // pixel; the 1 in the max avoids dividing by zero. 640×480 gives 64×48.
    const int longest = std::max({image.GetWidth(), image.GetHeight(), 1});
    const int thumbWidth = std::max(1, image.GetWidth() * kThumbnailSize / longest);
    const int thumbHeight = std::max(1, image.GetHeight() * kThumbnailSize / longest);
    MemoryImage thumbnail;
    thumbnail.Create(thumbWidth, thumbHeight);
    Graphics g(thumbnail);
    g.DrawImage(image, {0, 0, thumbWidth, thumbHeight},
                {0, 0, image.GetWidth(), image.GetHeight()});
    return thumbnail;
}

} // namespace

int NextScreenshotNumber(const std::string& screenshotFolder) {
    std::set<int> taken;
    std::error_code error;
    // Stepped with the error form: a folder that fails to read mid-way ends the count
    // instead of throwing.
    for (std::filesystem::directory_iterator it(screenshotFolder, error), done;
         !error && it != done; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // At least one character must sit between "image" and ".png".
        if (name.size() <= 9 || name.compare(0, 5, "image") != 0 ||
            name.compare(name.size() - 4, 4, ".png") != 0) {
            continue;
        }
        // Names whose number does not fit are not ours to count.
        int number = 0;
        const char* first = name.data() + 5;
        const char* last = name.data() + name.size() - 4;
        const auto [end, status] = std::from_chars(first, last, number);
        // The number must run right up to ".png" and be positive, so "image12a.png" and
        // "image0.png" are not counted.
        if (status == std::errc() && end == last && number > 0) taken.insert(number);
    }
    if (taken.empty()) return 1;
    // The result follows the highest number, so gaps lower down are left alone.
    if (*taken.rbegin() < std::numeric_limits<int>::max()) return *taken.rbegin() + 1;
    // The numbers ran up to the top: the lowest one free instead.
    int free = 1;
    for (const int number : taken) {
        if (number != free) break;
        ++free;
    }
    return free;
}

std::string SaveScreenshot(const std::string& folder, MemoryImage& screen) {
    // Without a per-user folder nothing is written (never into the game's own folder).
    if (folder.empty()) return "";
    const std::string screenshots = folder + "_screenshots/";
    if (!MakeFolder(screenshots)) return "";
    std::string path;
    for (int number = NextScreenshotNumber(screenshots);; ++number) {
        path = screenshots + Numbered("image%d.png", number);
        // One made since the scan (or a name taken by something else) is never replaced.
        std::error_code error;
        // symlink_status makes a link, even a dangling one, count as a taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) break;
        // Stops here rather than let ++number overflow.
        if (number == std::numeric_limits<int>::max()) {
            std::fprintf(stderr, "No free screenshot number in %s\n", screenshots.c_str());
            return "";
        }
    }
    if (!ImageLib::SavePng(path, PixelsOf(screen))) {
        std::fprintf(stderr, "Cannot write %s\n", path.c_str());
        return "";
    }
    return path;
}

bool DumpImages(const std::string& folder, const std::vector<DumpEntry>& images) {
    if (folder.empty()) return false;
    const std::string dump = folder + "_dump/";
    if (!MakeFolder(dump)) return false;
    size_t totalBytes = 0;
    for (const DumpEntry& entry : images)
        totalBytes += entry.report.bytes;

    std::string html = "<html><head><title>Image dump</title></head><body>\n";
    html += "<h1>Total Image Allocation: " + GroupThousands(totalBytes) + " bytes</h1>\n";
    html += "<table border=1>\n<tr><th>Image</th><th>Size</th><th>Bytes</th><th>Format</th>"
            "<th>Flags</th></tr>\n";
    bool allWritten = true;
    for (size_t i = 0; i < images.size(); ++i) {
        const DumpEntry& entry = images[i];
        const ImageReport& r = entry.report;
        // A zero-area image still gets its row and byte count, with no files written.
        if (entry.image->GetWidth() <= 0 || entry.image->GetHeight() <= 0) {
            // No picture file can hold no pixels: listed, without a picture.
            html += "<tr><td>(empty)</td><td>";
        } else {
            // File names come from the image's place in the list, zero-padded to four digits.
            const std::string picture = Numbered("img%04d.png", int(i));
            const std::string thumb = Numbered("thumb%04d.jpg", int(i));
            MemoryImage thumbnail = MakeThumbnail(*entry.image);
            // allWritten sits right of && so every save still runs after an earlier one fails.
            allWritten = ImageLib::SavePng(dump + picture, PixelsOf(*entry.image)) && allWritten;
            allWritten = ImageLib::SaveJpeg(dump + thumb, PixelsOf(thumbnail)) && allWritten;
            html += "<tr><td><a href=\"" + picture + "\"><img src=\"" + thumb + "\"></a></td><td>";
        }
        html += std::to_string(r.width) + "x" + std::to_string(r.height) + "</td><td>" +
                GroupThousands(r.bytes) + "</td><td>" + r.format + "</td><td>" + r.flags +
                "</td></tr>\n";
    }
    html += "</table>\n</body></html>\n";

    AtomicFile list(dump + "imagelist.html");
    // The list counts as written only if the file opened, every byte went out, and the commit
    // succeeded.
    const bool listed = list.Stream() &&
                        std::fwrite(html.data(), 1, html.size(), list.Stream()) == html.size() &&
                        list.Commit();
    if (!listed || !allWritten) std::fprintf(stderr, "Cannot write all of %s\n", dump.c_str());
    return listed && allWritten;
}

} // namespace Quilo
