// Demo file names: the numbered files the "-recnum" and "-playnum" options keep in a
// folder (prefix + number + ".dmo"), and the rule for paths that need no folder in front.
// Failures to read or delete a folder entry leave the list as it is.
#pragma once

#include <string>
#include <vector>

namespace Quilo {

// The numbers n of the files `prefix` + n + ".dmo" in `folder` (the working folder when
// empty), ascending. Names with anything else around the number do not count.
std::vector<int> NumberedDemoFiles(const std::string& prefix, const std::string& folder = "");

std::string NumberedDemoName(const std::string& prefix, int number);

// "-recnum": with at least `keep` numbered files in the working folder, deletes the one
// with the smallest number; returns the name for the next one (1 when none exist).
std::string NextRecordingName(const std::string& prefix, int keep);

// "-playnum": the `back`-th newest numbered file (1 = the newest); prefix + "0.dmo" when
// there are none, so that the missing file is reported by name.
std::string NewestRecordingName(const std::string& prefix, int back);

// A path that is not taken relative to the application-data folder.
bool IsAbsolutePath(const std::string& path);

} // namespace Quilo
