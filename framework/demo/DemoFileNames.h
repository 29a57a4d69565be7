// Demo file names: the numbered files the "-recnum" and "-playnum" options keep in one
// folder (prefix + number + ".dmo"), and the rule for paths that need no folder in front.
// Both options count, keep and play in the same folder, the one the default demo file is
// in. Failures to read or delete a folder entry leave the list as it is.
#pragma once

#include <string>
#include <vector>

namespace Quilo {

// The numbers n of the files `prefix` + n + ".dmo" in `folder` (the working folder when
// empty; otherwise a path ending in '/'), ascending. A recording that was never finished
// (UnfinishedDemoName) holds its number too. Names with anything else around the
// number do not count.
std::vector<int> NumberedDemoFiles(const std::string& prefix, const std::string& folder = "");

std::string NumberedDemoName(const std::string& prefix, int number);

// "-recnum": the number of the next numbered file in `folder` (1 when none exist). Nothing
// is deleted: that waits until the new recording is saved (RemoveOldestRecordings).
int NextRecordingNumber(const std::string& prefix, const std::string& folder);

// "-recnum", once the recording numbered `saved` is in place: deletes the finished numbered
// files with the smallest numbers until `keep` numbers are left (`saved` is never one of
// them). Unfinished files count but are never deleted: another copy of the program may
// be writing one. Only regular files are removed.
void RemoveOldestRecordings(const std::string& prefix, int keep, int saved,
                            const std::string& folder);

// "-playnum": the path of the `back`-th newest numbered file in `folder` (1 = the newest);
// prefix + "0.dmo" when there are none, so that the missing file is reported by name.
std::string NewestRecordingName(const std::string& prefix, int back, const std::string& folder);

// A recording is written under this name (path + suffix) while it runs and renamed to its
// own name when it ends, so a killed run leaves it here, readable up to its last command.
inline constexpr const char* kUnfinishedDemoSuffix = ".recording";
std::string UnfinishedDemoName(const std::string& path);

// A path that is not taken relative to the application-data folder.
bool IsAbsolutePath(const std::string& path);

} // namespace Quilo
