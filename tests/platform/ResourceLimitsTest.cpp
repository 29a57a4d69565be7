// The start-up check of open files counts what is still free: descriptors a starter left
// open take places under the limit as surely as the program's own. Each case runs in a
// child process, since a lowered hard limit cannot be raised again.
#include "platform/ResourceLimits.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace Quilo {
namespace {

constexpr int kNeeded = 64;

struct Outcome {
    bool allowed = false;
    // How many of the needed files could then really be opened.
    int opened = 0;
    std::string problem;
};

// In a child with the limits `soft` and `hard` and `inherited` more descriptors open (as a
// starter leaves them), asks for kNeeded more and then opens as many as it may.
Outcome CheckInChild(int inherited, rlim_t soft, rlim_t hard) {
    int report[2];
    if (::pipe(report) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        const rlimit limit{soft, hard};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(2);
        for (int i = 0; i < inherited; ++i)
            if (::open("/dev/null", O_RDONLY) < 0) ::_exit(3);
        std::string problem;
        const bool allowed = EnsureOpenFileLimit(kNeeded, problem);
        int opened = 0;
        while (opened < kNeeded && ::open("/dev/null", O_RDONLY) >= 0)
            ++opened;
        const std::string text =
            std::string(allowed ? "1" : "0") + " " + std::to_string(opened) + " " + problem;
        if (::write(report[1], text.data(), text.size()) < 0) ::_exit(4);
        ::_exit(0);
    }
    ::close(report[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(got));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    Outcome outcome;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.size() < 3) {
        outcome.problem = "the child failed: " + std::to_string(status);
        return outcome;
    }
    outcome.allowed = text[0] == '1';
    const size_t space = text.find(' ', 2);
    outcome.opened = std::stoi(text.substr(2, space - 2));
    if (space != std::string::npos) outcome.problem = text.substr(space + 1);
    return outcome;
}

TEST(ResourceLimits, TheCheckPassesOnlyWhenTheNeededFilesCanReallyBeOpened) {
    rlimit current{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &current), 0);
    if (current.rlim_max != RLIM_INFINITY && current.rlim_max < 1024)
        GTEST_SKIP() << "needs a hard limit of at least 1024 open files";
    const struct {
        const char* name;
        int inherited;
        rlim_t soft;
        rlim_t hard;
        bool allowed;
    } cases[] = {
        // What the probe found: the limit alone is as large as the need.
        {"40 inherited under a limit of 64", 40, 64, 64, false},
        {"40 inherited, the soft limit can be raised", 40, 64, 1024, true},
        {"nothing inherited, room to spare", 0, 1024, 1024, true},
        {"nothing inherited, a limit of 16", 0, 16, 16, false},
    };
    for (const auto& c : cases) {
        const Outcome outcome = CheckInChild(c.inherited, c.soft, c.hard);
        EXPECT_EQ(outcome.allowed, c.allowed) << c.name << ": " << outcome.problem;
        if (c.allowed) {
            EXPECT_EQ(outcome.opened, kNeeded) << c.name;
            EXPECT_EQ(outcome.problem, "") << c.name;
        } else {
            // The real cause is named: the limit, and what is already open besides.
            EXPECT_NE(outcome.problem.find("files may be open at once"), std::string::npos)
                << c.name << ": " << outcome.problem;
            EXPECT_NE(outcome.problem.find("already open"), std::string::npos)
                << c.name << ": " << outcome.problem;
        }
    }
}

} // namespace
} // namespace Quilo
