// Searches of the file-access layer: archived entries first, then the real file system.
#include "files/FileTime.h"
#include "files/PakInterface.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Quilo {

// The state of one search. It lists archive matches in key order, resuming after lastKey, and then
// switches for good to a listing of the disk taken once at the switch.
struct PakSearch {
    std::string key;         // the normalised pattern, for archive entries
    std::string diskPattern; // the same pattern as the file system spells it
    std::string lastKey;     // the last archive entry returned, once archiveStarted
    // False until the first archive match, so the first lookup starts at lower_bound of the
    // leading part instead of after lastKey.
    bool archiveStarted = false;
    // Once set, FindNextFile reads only diskMatches and never goes back to the archive.
    bool diskRunning = false;
    // Taken whole by ListDisk when the disk phase starts, so files added later in the search are
    // not seen.
    std::vector<PakFindData> diskMatches;
    // Index of the next diskMatches element to hand out.
    size_t nextDisk = 0;
};

namespace {

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Wildcard match of one file name: '*' any run, '?' any one character, letters in any case.
bool MatchesWildcard(const char* pattern, const char* name) {
    // '*' tries every split of the name, from the empty run to the whole rest. Example: "*.PNG"
    // against "a.png" fails at offsets 0 and 1 and matches at offset 1's successor "." onward.
    if (*pattern == '\0') return *name == '\0';
    if (*pattern == '*') {
        for (const char* rest = name;; ++rest) {
            if (MatchesWildcard(pattern + 1, rest)) return true;
            if (*rest == '\0') return false;
        }
    }
    if (*name == '\0') return false;
    const bool same = *pattern == '?' || std::toupper(static_cast<unsigned char>(*pattern)) ==
                                             std::toupper(static_cast<unsigned char>(*name));
    return same && MatchesWildcard(pattern + 1, name + 1);
}

std::vector<PakFindData> ListDisk(const std::string& diskPattern) {
    namespace fs = std::filesystem;
    const size_t slash = diskPattern.rfind('/');
    // The folder keeps its trailing '/'. A pattern without '/' lists the working folder ".".
    const std::string folder = slash == std::string::npos ? "." : diskPattern.substr(0, slash + 1);
    const std::string namePattern =
        slash == std::string::npos ? diskPattern : diskPattern.substr(slash + 1);
    std::vector<PakFindData> found;
    std::error_code error;
    // An error opening or advancing the listing ends it quietly with what was found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!MatchesWildcard(namePattern.c_str(), name.c_str())) continue;
        PakFindData data;
        data.fileName = name;
        std::error_code statError;
        if (it->is_directory(statError)) {
            data.attributes = PakFindData::kDirectory;
        } else {
            const auto size = it->file_size(statError);
            // A failed stat leaves size 0, and a failed time query below leaves all three times 0.
            data.size = statError ? 0 : size;
        }
        const auto written = it->last_write_time(statError);
        if (!statError)
            data.creationTime = data.accessTime = data.writeTime = ToArchiveTime(written);
        found.push_back(std::move(data));
    }
    // Sorted by byte order of the name, so the listing order does not depend on the directory
    // iterator.
    std::sort(found.begin(), found.end(),
              [](const PakFindData& a, const PakFindData& b) { return a.fileName < b.fileName; });
    return found;
}

bool NextDiskMatch(PakSearch& search, PakFindData* findData) {
    if (search.nextDisk >= search.diskMatches.size()) return false;
    *findData = search.diskMatches[search.nextDisk++];
    return true;
}

bool StartDiskSearch(PakSearch& search, PakFindData* findData) {
    search.diskRunning = true;
    search.diskMatches = ListDisk(search.diskPattern);
    return NextDiskMatch(search, findData);
}

} // namespace

bool PakInterface::NextArchiveMatch(PakSearch& search, PakFindData* findData) const {
    const size_t star = search.key.find('*');
    // Without a '*' the archive yields nothing and the search goes straight to disk.
    if (star == std::string::npos) return false;
    const std::string leading = search.key.substr(0, star);
    const std::string trailing = search.key.substr(star + 1);
    auto it =
        !search.archiveStarted ? files_.lower_bound(leading) : files_.upper_bound(search.lastKey);
    // Keys are ordered, so every key with the leading part sits in one stretch.
    for (; it != files_.end() && it->first.compare(0, leading.size(), leading) == 0; ++it) {
        const std::string& key = it->first;
        // An empty trailing part or ".*" accepts every key under the leading part.
        if (!trailing.empty() && trailing != ".*" && !EndsWith(key, trailing)) continue;
        const ArchiveEntry& entry = it->second;
        const size_t lastSeparator = entry.storedName.find_last_of("\\/");
        findData->fileName = lastSeparator == std::string::npos
                                 ? entry.storedName
                                 : entry.storedName.substr(lastSeparator + 1);
        // A backslash after the leading part means the key lies in a subfolder, so the match is
        // reported with the folder attribute.
        const bool nested = key.find('\\', leading.size()) != std::string::npos;
        findData->attributes = nested ? PakFindData::kDirectory : 0;
        findData->size = entry.size;
        findData->creationTime = findData->accessTime = findData->writeTime = entry.fileTime;
        // Stored so that the next call resumes at upper_bound of this key.
        search.lastKey = key;
        search.archiveStarted = true;
        return true;
    }
    return false;
}

PakSearch* PakInterface::FindFirstFile(const std::string& pattern, PakFindData* findData) {
    auto* search = new PakSearch;
    search->key = NormalizePakPath(pattern);
    search->diskPattern = ToDiskPath(CleanPakPath(pattern));
    if (NextArchiveMatch(*search, findData) || StartDiskSearch(*search, findData)) return search;
    delete search;
    return nullptr;
}

bool PakInterface::FindNextFile(PakSearch* search, PakFindData* findData) {
    if (search->diskRunning) return NextDiskMatch(*search, findData);
    // When the archive runs out, the disk listing starts, and its first match is returned from
    // this same call.
    return NextArchiveMatch(*search, findData) || StartDiskSearch(*search, findData);
}

void PakInterface::FindClose(PakSearch* search) {
    delete search;
}

} // namespace Quilo
