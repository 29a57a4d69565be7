// A process that crashes leaves crash.txt naming the fault, with a stack that names the
// crashing function and its source line, and ends with the signal it crashed with.
#include "framework/CrashReporter.h"
#include "../support/ScratchFolder.h"
#include "platform/CrashSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace Quilo {
namespace {

[[gnu::noinline]] void CrashHere(volatile int* where) {
    *where = 42;
}

TEST(CrashReporterDeathTest, ACrashLeavesItsReport) {
    testing::ScratchFolder folder;
    EXPECT_EXIT(
        {
            InstallCrashReporter();
            // Not null: the sanitizers would catch a null store before the fault.
            volatile uintptr_t unmapped = 16;
            CrashHere(reinterpret_cast<volatile int*>(unmapped));
        },
        ::testing::KilledBySignal(SIGSEGV), "Exception: Access Violation");
    std::stringstream report;
    report << std::ifstream("crash.txt").rdbuf();
    const std::string text = report.str();
    EXPECT_EQ(text.rfind("Exception: Access Violation (code 0xC0000005) at address ", 0), 0u)
        << text;
    EXPECT_NE(text.find("Quilo::(anonymous namespace)::CrashHere"), std::string::npos) << text;
    EXPECT_NE(text.find("CrashReporterTest.cpp line 17"), std::string::npos) << text;
    EXPECT_NE(text.find("RIP:"), std::string::npos);
    EXPECT_NE(text.find("Kernel: Linux"), std::string::npos);
}

TEST(CrashReporter, FaultsAreNamedAsTheirWindowsCounterparts) {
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

} // namespace
} // namespace Quilo
