// The shared third-party test corpora live outside the repository, in the folder the
// build was configured with (ZUBBOS_TESTDATA_DIR). A fresh clone has none: the tests that
// read them skip and say where to point the build, instead of failing the whole suite.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace Quilo::testing {

inline std::string SharedCorpusPath(const std::string& relative) {
    return std::string(ZUBBOS_TESTDATA_DIR) + "/" + relative;
}

inline bool SharedCorporaPresent() {
    std::error_code ignored;
    return std::filesystem::is_directory(ZUBBOS_TESTDATA_DIR, ignored);
}

} // namespace Quilo::testing

// Ends the calling test as skipped when the corpora are absent.
#define SKIP_WITHOUT_SHARED_CORPORA()                                                              \
    if (!::Quilo::testing::SharedCorporaPresent())                                                 \
    GTEST_SKIP() << "no shared test corpora at " ZUBBOS_TESTDATA_DIR                               \
                    " (configure with -DZUBBOS_TESTDATA_DIR=FOLDER to run this test)"
