/*
 * Reads a format's expected.tsv from its shared corpus folder, skipping the header and splitting
 * each later line on tabs into a CorpusRow whose file is joined to the folder path. Lines with
 * fewer than five fields are dropped, and empty width or height fields become 0.
 */
#include "ReaderCorpus.h"

#include "tests/support/SharedCorpora.h"

#include <fstream>
#include <sstream>

namespace Quilo::testing {

std::vector<CorpusRow> ReadCorpus(const std::string& format) {
    const std::string folder = SharedCorpusPath(format) + "/";
    std::ifstream table(folder + "expected.tsv");
    std::vector<CorpusRow> rows;
    std::string line;
    // If the file cannot be opened, both reads fail and the result is empty.
    std::getline(table, line); // the header
    while (std::getline(table, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        if (fields.size() < 5) continue;
        CorpusRow row;
        row.file = folder + fields[0];
        row.expect = fields[1];
        row.width = fields[2].empty() ? 0 : std::stoi(fields[2]);
        row.height = fields[3].empty() ? 0 : std::stoi(fields[3]);
        row.rgbaSha256 = fields[4];
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace Quilo::testing
