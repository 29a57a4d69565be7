// Faults are named in a crash report as Windows names its exceptions, whatever system
// caught them; the report's system block names the distribution as its release file does.
#include "platform/CrashSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <string>

namespace Quilo {
namespace {

TEST(CrashSignals, FaultsAreNamedAsTheirWindowsCounterparts) {
    struct Case {
        int signal;
        int code;
        const char* name;
        uint32_t number;
    };
    const Case cases[] = {
        {SIGFPE, FPE_INTDIV, "Integer Divide by Zero", 0xC0000094},
        {SIGILL, ILL_ILLOPC, "Illegal Instruction", 0xC000001D},
        {SIGILL, ILL_PRVOPC, "Privileged Instruction", 0xC0000096},
        {SIGBUS, BUS_ADRALN, "Data Type Misalignment", 0x80000002},
        {SIGTRAP, 0, "Breakpoint", 0x80000003},
        {SIGABRT, 0, nullptr, 0x40000015},
    };
    for (const Case& c : cases) {
        CrashContext crash;
        crash.signal = c.signal;
        crash.code = c.code;
        const CrashName named = NameCrash(crash);
        EXPECT_STREQ(named.name, c.name) << c.signal;
        EXPECT_EQ(named.code, c.number) << c.signal;
    }
    CrashContext overflow;
    overflow.signal = SIGSEGV;
    overflow.stackPointer = 0x7000'0000;
    overflow.faultAddress = 0x7000'0000 - 8;
    EXPECT_STREQ(NameCrash(overflow).name, "Stack Overflow");
    CrashContext escaped;
    escaped.terminate = true;
    EXPECT_EQ(NameCrash(escaped).name, nullptr); // reported as an unknown exception
    EXPECT_EQ(NameCrash(escaped).code, 0xE06D7363u);
}

TEST(CrashSignals, TheDistributionIsTheReleaseFilesPrettyName) {
    std::ifstream release("/etc/os-release");
    if (!release) release.open("/usr/lib/os-release");
    std::string pretty;
    for (std::string line; std::getline(release, line);)
        if (line.rfind("PRETTY_NAME=", 0) == 0) pretty = line.substr(std::strlen("PRETTY_NAME="));
    if (pretty.empty()) GTEST_SKIP() << "this system's release file names no PRETTY_NAME";
    // The quotes are the file's syntax, not part of the name.
    if (pretty.size() >= 2 && (pretty[0] == '"' || pretty[0] == '\'') && pretty.back() == pretty[0])
        pretty = pretty.substr(1, pretty.size() - 2);
    SystemFacts facts;
    ReadSystemFacts(facts);
    ASSERT_GE(facts.count, 2);
    EXPECT_STREQ(facts.facts[1].label, "Distribution");
    EXPECT_EQ(facts.facts[1].value, pretty);
}

} // namespace
} // namespace Quilo
