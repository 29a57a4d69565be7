#include "PakTool.h"

#include "files/AtomicFile.h"
#include "files/FileTime.h"
#include "files/PakFormat.h"
#include "files/PakPath.h"
#include "platform/MappedFile.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>

namespace Quilo::PakTool {

namespace {

namespace fs = std::filesystem;

constexpr int kFailure = 1;
constexpr int kUsage = 2;

bool ReadWholeFile(const fs::path& path, std::vector<uint8_t>& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    contents.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

int Create(const std::string& archive, const std::vector<std::string>& folders,
           std::ostream& error) {
    std::vector<PakWriterEntry> entries;
    for (const std::string& folder : folders) {
        std::error_code walkError;
        std::vector<fs::path> files;
        for (fs::recursive_directory_iterator it(folder, walkError), end; !walkError && it != end;
             it.increment(walkError)) {
            if (it->is_regular_file()) files.push_back(it->path());
        }
        if (walkError) {
            error << "cannot read folder " << folder << ": " << walkError.message() << "\n";
            return kFailure;
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            PakWriterEntry entry;
            entry.name = CleanPakPath(file.generic_string());
            std::error_code timeError;
            entry.fileTime = ToArchiveTime(fs::last_write_time(file, timeError));
            if (timeError || !ReadWholeFile(file, entry.contents)) {
                error << "cannot read " << file.string() << "\n";
                return kFailure;
            }
            entries.push_back(std::move(entry));
        }
    }
    if (!WritePakArchive(archive, entries)) {
        error << "cannot write " << archive
              << " (a name over 255 bytes, a file of 4 GB or more, or a write error)\n";
        return kFailure;
    }
    return 0;
}

std::string FormatTime(uint64_t archiveTime) {
    constexpr int64_t kTicksPerSecond = 10'000'000;
    constexpr int64_t kSecondsFrom1601To1970 = 11'644'473'600;
    const std::time_t seconds =
        std::time_t(int64_t(archiveTime / kTicksPerSecond) - kSecondsFrom1601To1970);
    std::tm utc{};
    char text[32] = "?";
    if (::gmtime_r(&seconds, &utc)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

// The archive's table, with a message when it cannot be read whole.
std::optional<PakTable> OpenTable(const MappedFile* mapping, const std::string& path,
                                  std::ostream& error) {
    if (!mapping) {
        error << "cannot open " << path << "\n";
        return std::nullopt;
    }
    std::optional<PakTable> table = ReadPakTable(mapping->Bytes());
    if (!table)
        error << path << " is not a pak archive\n";
    else if (!table->complete)
        error << path << " is damaged: listing what it holds whole\n";
    return table;
}

int List(const std::string& archive, std::ostream& out, std::ostream& error) {
    const auto mapping = MappedFile::Open(archive);
    const std::optional<PakTable> table = OpenTable(mapping.get(), archive, error);
    if (!table) return kFailure;
    for (const PakTableEntry& entry : table->entries)
        out << std::setw(10) << entry.size << ' ' << FormatTime(entry.fileTime) << ' ' << entry.name
            << '\n';
    return table->complete ? 0 : kFailure;
}

// The stored name as a path below the target folder, or nothing when it would leave it.
std::optional<fs::path> SafeRelativePath(const std::string& name) {
    const fs::path relative(ToDiskPath(name));
    if (name.empty() || relative.is_absolute()) return std::nullopt;
    for (const fs::path& part : relative)
        if (part == "..") return std::nullopt;
    return relative;
}

int Extract(const std::string& archive, const std::string& folder, std::ostream& error) {
    const auto mapping = MappedFile::Open(archive);
    const std::optional<PakTable> table = OpenTable(mapping.get(), archive, error);
    if (!table) return kFailure;
    bool allWritten = table->complete;
    for (const PakTableEntry& entry : table->entries) {
        const std::optional<fs::path> relative = SafeRelativePath(entry.name);
        if (!relative) {
            error << "skipping unsafe name " << entry.name << "\n";
            allWritten = false;
            continue;
        }
        const fs::path target = fs::path(folder) / *relative;
        std::error_code fileError;
        fs::create_directories(target.parent_path(), fileError);
        const std::vector<uint8_t> contents = ReadPakEntry(mapping->Bytes(), entry);
        AtomicFile out(target.string());
        const bool written =
            out.Stream() &&
            std::fwrite(contents.data(), 1, contents.size(), out.Stream()) == contents.size() &&
            out.Commit();
        if (written) fs::last_write_time(target, FromArchiveTime(entry.fileTime), fileError);
        if (!written || fileError) {
            error << "cannot write " << target.string() << "\n";
            allWritten = false;
        }
    }
    return allWritten ? 0 : kFailure;
}

void Usage(std::ostream& error) {
    error << "usage: zubbos-pak create OUT.pak DIR...\n"
             "       zubbos-pak list PAK\n"
             "       zubbos-pak extract PAK DIR\n";
}

} // namespace

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& error) {
    const std::string command = arguments.empty() ? "" : arguments[0];
    if (command == "create" && arguments.size() >= 3)
        return Create(arguments[1], {arguments.begin() + 2, arguments.end()}, error);
    if (command == "list" && arguments.size() == 2) return List(arguments[1], out, error);
    if (command == "extract" && arguments.size() == 3)
        return Extract(arguments[1], arguments[2], error);
    Usage(error);
    return kUsage;
}

} // namespace Quilo::PakTool
