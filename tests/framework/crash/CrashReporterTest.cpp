// A process that crashes leaves crash.txt in the folder named for it, naming the fault,
// with a stack that starts at the faulting function and names it (with its source line
// where the program has line information), and ends with the signal it crashed with; also
// when the stack has run out, an escaped exception ends it, or the fault is a call to an
// address without code (the stack then starts at the caller, or is left out when the walk
// itself faults). Without a folder the report is not saved anywhere else.
#include "framework/crash/CrashReporter.h"
#include "../../support/ScratchFolder.h"
#include "CrashingCode.h"
#include "platform/CrashSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <elf.h>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace Quilo {
namespace {

// Far more than a report takes, also in a sanitized build on a loaded machine.
constexpr std::chrono::seconds kCrashLimit(60);

std::string ReadReport() {
    std::stringstream report;
    report << std::ifstream("crash.txt").rdbuf();
    return report.str();
}

// Kills this process when it still runs after `limit`, saying so on standard error: a
// crashed death test child that hangs instead of dying then fails the test (it is killed
// by SIGKILL, not by its fault) instead of holding up the whole run.
void KillAfter(std::chrono::seconds limit) {
    const pid_t watched = getpid();
    const std::string message =
        "the crashed process still ran after " + std::to_string(limit.count()) + " s: killed\n";
    if (fork() != 0) return;
    // The watchdog keeps only standard error: an open end of the death test's status
    // pipe would keep the test waiting for the watchdog too.
    close_range(3, ~0u, 0);
    const auto end = std::chrono::steady_clock::now() + limit;
    while (getppid() == watched) {
        if (std::chrono::steady_clock::now() >= end) {
            [[maybe_unused]] const ssize_t wrote =
                write(STDERR_FILENO, message.data(), message.size());
            kill(watched, SIGKILL);
            break;
        }
        usleep(50 * 1000);
    }
    _exit(0);
}

// Whether this program carries line information (built with -g), which a report needs to
// name source lines.
bool HasLineInformation() {
    std::ifstream file("/proc/self/exe", std::ios::binary);
    const std::vector<char> image((std::istreambuf_iterator<char>(file)), {});
    if (image.size() < sizeof(Elf64_Ehdr)) return false;
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    const auto sectionAt = [&](size_t i) {
        Elf64_Shdr section{};
        const size_t at = header.e_shoff + i * sizeof section;
        if (at + sizeof section <= image.size())
            std::memcpy(&section, image.data() + at, sizeof section);
        return section;
    };
    const Elf64_Shdr names = sectionAt(header.e_shstrndx);
    for (size_t i = 0; i < header.e_shnum; ++i) {
        const size_t at = names.sh_offset + sectionAt(i).sh_name;
        if (at < image.size() &&
            std::strncmp(image.data() + at, ".debug_line", image.size() - at) == 0)
            return true;
    }
    return false;
}

TEST(CrashReporterDeathTest, ACrashLeavesItsReport) {
    testing::ScratchFolder folder;
    EXPECT_EXIT(
        {
            KillAfter(kCrashLimit);
            InstallCrashReporter();
            SetCrashReportFolder(folder.Root().string());
            // Not null: the sanitizers would catch a null store before the fault.
            volatile uintptr_t unmapped = 16;
            CrashHere(reinterpret_cast<volatile int*>(unmapped));
        },
        ::testing::KilledBySignal(SIGSEGV), "Exception: Access Violation");
    const std::string text = ReadReport();
    EXPECT_EQ(text.rfind("Exception: Access Violation (code 0xC0000005) at address ", 0), 0u)
        << text;
    EXPECT_NE(text.find("Quilo::(anonymous namespace)::CrashHere"), std::string::npos) << text;
    EXPECT_NE(text.find("RIP:"), std::string::npos);
    EXPECT_NE(text.find("Kernel: Linux"), std::string::npos);
    if (!HasLineInformation())
        GTEST_SKIP() << "source lines need line information: this build has none (no -g)";
    EXPECT_NE(text.find("CrashingCode.h line 13"), std::string::npos) << text;
}

// Not in the working folder: that may be the game's data folder, or wherever the player
// started it from, with a crash.txt of someone else's.
TEST(CrashReporterDeathTest, WithoutAFolderForItTheReportIsNotSaved) {
    struct Case {
        const char* what;
        bool namedFirst;
    };
    const Case cases[] = {{"no folder named yet", false}, {"the folder named, then none", true}};
    for (const Case& c : cases) {
        testing::ScratchFolder folder;
        std::ofstream("crash.txt") << "the player's own notes\n";
        EXPECT_EXIT(
            {
                KillAfter(kCrashLimit);
                InstallCrashReporter();
                if (c.namedFirst) {
                    SetCrashReportFolder(folder.Root().string());
                    SetCrashReportFolder("");
                }
                volatile uintptr_t unmapped = 16;
                CrashHere(reinterpret_cast<volatile int*>(unmapped));
            },
            ::testing::KilledBySignal(SIGSEGV),
            "could not be saved: there is no folder for per-user files.*"
            "Exception: Access Violation")
            << c.what;
        EXPECT_EQ(ReadReport(), "the player's own notes\n") << c.what;
        EXPECT_FALSE(std::ifstream("crash.txt.partial")) << c.what;
    }
}

std::string Hex8(uintptr_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(value));
    return text;
}

// What corrupted memory makes a program do: call or jump through a pointer to where there
// is no code. The unwinder cannot start at such an address; a walk that faults on a stack
// as broken as the pointer costs the report its stack, nothing more.
TEST(CrashReporterDeathTest, AFaultAtAnAddressWithoutCodeLeavesItsReport) {
    // Mapped, but no code may run there: no one else's mapping can take its place.
    void* const fenced = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(fenced, MAP_FAILED);
    const auto fencedAddress = reinterpret_cast<uintptr_t>(fenced);
    struct Case {
        const char* what;
        void (*fault)(uintptr_t);
        uintptr_t address;
        const char* firstFrame; // nullptr: the walk faults, and the stack is not known
    };
    const Case cases[] = {
        {"a call through a null pointer", CallThroughPointer, 0, "CallThroughPointer"},
        {"a call to a page without code", CallThroughPointer, fencedAddress, "CallThroughPointer"},
        {"a jump with a broken stack", JumpWithBrokenStack, fencedAddress, nullptr},
    };
    for (const Case& c : cases) {
        testing::ScratchFolder folder;
        EXPECT_EXIT(
            {
                KillAfter(kCrashLimit);
                InstallCrashReporter();
                SetCrashReportFolder(folder.Root().string());
                c.fault(c.address);
            },
            ::testing::KilledBySignal(SIGSEGV), "Exception: Access Violation")
            << c.what;
        const std::string text = ReadReport();
        EXPECT_EQ(text.rfind("Exception: Access Violation (code 0xC0000005) at address " +
                                 Hex8(c.address) + " ",
                             0),
                  0u)
            << c.what << ":\n"
            << text;
        EXPECT_NE(text.find("\r\nKernel: Linux"), std::string::npos) << c.what << ":\n" << text;
        if (c.firstFrame) {
            EXPECT_NE(FirstStackFrame(text).find(c.firstFrame), std::string::npos)
                << c.what << ":\n"
                << text;
        } else {
            EXPECT_EQ(FirstStackFrame(text), "Stack: not known") << c.what << ":\n" << text;
        }
        // The reporter's own frames are not the crash's.
        EXPECT_EQ(text.find("ReportAndDie"), std::string::npos) << c.what << ":\n" << text;
    }
    munmap(fenced, 4096);
}

TEST(CrashReporterDeathTest, AStackOverflowLeavesItsReport) {
    testing::ScratchFolder folder;
    EXPECT_EXIT(
        {
            KillAfter(kCrashLimit);
            InstallCrashReporter();
            SetCrashReportFolder(folder.Root().string());
            Recurse(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "Exception: Stack Overflow");
    const std::string text = ReadReport();
    EXPECT_EQ(text.rfind("Exception: Stack Overflow (code 0xC00000FD)", 0), 0u) << text;
    EXPECT_NE(text.find("Kernel: Linux"), std::string::npos) << text;
}

TEST(CrashReporterDeathTest, AnEscapedOutOfMemoryIsNamedAndItsStackStartsWhereItWasThrown) {
    testing::ScratchFolder folder;
    EXPECT_EXIT(
        {
            KillAfter(kCrashLimit);
            InstallCrashReporter();
            SetCrashReportFolder(folder.Root().string());
            ThrowOutOfMemory();
        },
        ::testing::KilledBySignal(SIGABRT), "Exception: No Memory");
    const std::string text = ReadReport();
    EXPECT_EQ(text.rfind("Exception: No Memory (code 0xC0000017) at address ", 0), 0u) << text;
    EXPECT_EQ(text.find("at address 00000000 "), std::string::npos) << text;
    EXPECT_NE(text.find("C++ exception: St9bad_alloc: std::bad_alloc"), std::string::npos) << text;
    EXPECT_TRUE(StartsWhereThrown(text)) << text;
}

} // namespace
} // namespace Quilo
