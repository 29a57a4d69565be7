// The shared third-party reader corpora: one row of a format's expected.tsv per test file.
#pragma once

#include <string>
#include <vector>

namespace Quilo::testing {

struct CorpusRow {
    std::string file;   // full path of the test file
    std::string expect; // "image", "none" or "unspecified"
    int width = 0;
    int height = 0;
    std::string rgbaSha256;
};

// The rows of ZUBBOS_TESTDATA_DIR/<format>/expected.tsv (empty when it cannot be read).
std::vector<CorpusRow> ReadCorpus(const std::string& format);

} // namespace Quilo::testing
