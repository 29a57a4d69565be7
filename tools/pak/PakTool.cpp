/*
 * Implements the pak tool's create, list and extract commands. Create walks each folder and names
 * every regular file by its path relative to the working folder. It reads each file whole with its
 * modification time and writes all entries in one WritePakArchive call, so a read failure returns
 * before any archive is written. List and Extract map the archive and read its table through
 * OpenTable. A damaged table still yields its whole entries but makes the exit code 1.
 * SafeRelativePath checks names both when storing and when extracting.
 */
#include "PakTool.h"

#include "files/AtomicFile.h"
#include "files/FileTime.h"
#include "files/PakFormat.h"
#include "files/PakPath.h"
#include "platform/FolderBelow.h"
#include "platform/MappedFile.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <iterator>
#include <utility>

namespace Quilo::PakTool {

namespace {

namespace fs = std::filesystem;

constexpr int kFailure = 1;
constexpr int kUsage = 2;

// Reads in 64 KiB chunks until fread returns 0, then uses ferror to tell end of file from a read
// error. contents is cleared only once the file has opened, and a false return may leave it partly
// filled.
bool ReadWholeFile(const fs::path& path, std::vector<uint8_t>& contents) {
    std::FILE* file = OpenRegularFile(path.string());
    if (!file) return false;
    contents.clear();
    uint8_t chunk[1 << 16];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        contents.insert(contents.end(), chunk, chunk + got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

// The stored name as a path below the target folder, or nothing when it would leave it.
std::optional<fs::path> SafeRelativePath(const std::string& name) {
    const fs::path relative(ToDiskPath(name));
    // Empty names and absolute paths would not stay below the target folder; the test is made on
    // the disk form that ToDiskPath gives.
    if (name.empty() || relative.is_absolute()) return std::nullopt;
    // Any .. component is refused, even one that would resolve back inside, such as a/../b.
    for (const fs::path& part : relative)
        if (part == "..") return std::nullopt;
    return relative;
}

// Archive names are looked up relative to the game's working folder, so a file is stored
// under its path relative to ours; one outside it has no such name.
std::optional<std::string> ArchiveName(const fs::path& file, const fs::path& workingFolder) {
    // An absolute path is made relative to the working folder, so a file outside it starts with
    // .., e.g. /home/b/x.png seen from /home/a gives ../b/x.png, which SafeRelativePath rejects. A
    // relative path is only normalised, so ./Data/x.png becomes Data/x.png.
    const fs::path relative =
        file.is_absolute() ? file.lexically_relative(workingFolder) : file.lexically_normal();
    std::string name = CleanPakPath(relative.generic_string());
    if (!SafeRelativePath(name)) return std::nullopt;
    return name;
}

int Create(const std::string& archive, const std::vector<std::string>& folders,
           std::ostream& error) {
    std::vector<PakWriterEntry> entries;
    std::error_code cwdError;
    const fs::path workingFolder = fs::current_path(cwdError);
    for (const std::string& folder : folders) {
        std::error_code walkError;
        std::vector<fs::path> files;
        // Iteration stops at the first error, and that aborts the whole command before anything is
        // written.
        for (fs::recursive_directory_iterator it(folder, walkError), end; !walkError && it != end;
             it.increment(walkError)) {
            if (it->is_regular_file()) files.push_back(it->path());
        }
        if (walkError) {
            error << "cannot read folder " << folder << ": " << walkError.message() << "\n";
            return kFailure;
        }
        // Sorting gives the same stored order on every run, whatever order the file system lists;
        // folders keep their command-line order.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            PakWriterEntry entry;
            const std::optional<std::string> name = ArchiveName(file, workingFolder);
            if (!name) {
                error << "cannot store " << file.string()
                      << ": archive names are relative to the working folder, and this file "
                         "lies outside it (run from a folder that holds "
                      << folder << ")\n";
                return kFailure;
            }
            entry.name = *name;
            std::error_code timeError;
            // An error while reading the time is reported below as a failure to read the file.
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

// Archive times count 100-nanosecond ticks from 1601-01-01 UTC. Dividing by 10,000,000 and
// subtracting the 1601-to-1970 gap gives Unix seconds, e.g. 116444736000000000 ticks becomes 0,
// printed as 1970-01-01 00:00:00. If gmtime_r fails, the text stays ?.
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
    // A table that reads but is incomplete is still returned, so callers list or extract its whole
    // entries and take the exit code from complete.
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

int Extract(const std::string& archive, const std::string& folder, std::ostream& error) {
    const auto mapping = MappedFile::Open(archive);
    const std::optional<PakTable> table = OpenTable(mapping.get(), archive, error);
    if (!table) return kFailure;
    // Starting from complete means a damaged archive ends with 1 even when every listed entry is
    // written.
    bool allWritten = table->complete;
    std::error_code folderError;
    fs::create_directories(folder, folderError);
    for (const PakTableEntry& entry : table->entries) {
        // A name that would escape DIR is reported and skipped, and extraction goes on with the
        // remaining entries.
        const std::optional<fs::path> relative = SafeRelativePath(entry.name);
        if (!relative) {
            error << "skipping unsafe name " << entry.name << "\n";
            allWritten = false;
            continue;
        }
        const fs::path target = fs::path(folder) / *relative;
        std::error_code fileError;
        // The final rename replaces a link of the file's own name rather than following it;
        // nothing is written where a folder on the way could not be opened safely.
        bool written = false;
        if (const auto parent = FolderBelow::Open(folder, relative->parent_path())) {
            const std::string writtenPath = parent->FilePath(relative->filename().string());
            const std::vector<uint8_t> contents = ReadPakEntry(mapping->Bytes(), entry);
            AtomicFile out(writtenPath);
            // written is true only when the stream opened, every byte went out and Commit
            // succeeded; evaluation stops at the first step that fails.
            written =
                out.Stream() &&
                std::fwrite(contents.data(), 1, contents.size(), out.Stream()) == contents.size() &&
                out.Commit();
            // The stored time is set on the final path after Commit, and failing to set it counts
            // as a failed write.
            if (written)
                fs::last_write_time(writtenPath, FromArchiveTime(entry.fileTime), fileError);
        }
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
    // With no arguments the command is empty and falls through to usage. create needs at least one
    // DIR, list exactly one PAK, and extract a PAK and a DIR.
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
