// A process that crashes leaves crash.txt in the folder named for it, naming the fault,
// with a stack that starts at the faulting function and names it (with its source line
// where the program has line information), and ends with the signal it crashed with; also
// when the stack has run out, an escaped exception ends it, or the fault is a call to an
// address without code (the stack then starts at the caller, or is left out when the walk
// itself faults). Without a folder the report is not saved anywhere else. Removed again,
// it leaves the process's fault handling as it found it.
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
#include <exception>
#include <filesystem>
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

// What a process does with a fault: each fatal signal's action, the alternate signal
// stack and the std::terminate handler.
struct FaultHandling {
    static constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};
    struct sigaction actions[std::size(kSignals)] = {};
    stack_t stack{};
    std::terminate_handler terminate = nullptr;

    static FaultHandling Now() {
        FaultHandling now;
        for (size_t i = 0; i < std::size(kSignals); ++i)
            sigaction(kSignals[i], nullptr, &now.actions[i]);
        sigaltstack(nullptr, &now.stack);
        now.terminate = std::get_terminate();
        return now;
    }
};

// What the C library adds to the flags of every action it installs (on Linux its signal
// return trampoline), which an action the process started with may lack: no difference.
int FlagsTheLibraryAdds() {
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    struct sigaction kept {};
    struct sigaction seen {};
    sigaction(SIGUSR2, &plain, &kept);
    sigaction(SIGUSR2, nullptr, &seen);
    sigaction(SIGUSR2, &kept, nullptr);
    return seen.sa_flags;
}

void ExpectSameHandling(const FaultHandling& before, const FaultHandling& after, const char* when) {
    const int added = FlagsTheLibraryAdds();
    for (size_t i = 0; i < std::size(FaultHandling::kSignals); ++i) {
        const struct sigaction& was = before.actions[i];
        const struct sigaction& is = after.actions[i];
        const int signal = FaultHandling::kSignals[i];
        EXPECT_EQ(reinterpret_cast<void*>(is.sa_sigaction),
                  reinterpret_cast<void*>(was.sa_sigaction))
            << when << ": signal " << signal;
        EXPECT_EQ(is.sa_flags & ~added, was.sa_flags & ~added) << when << ": signal " << signal;
        for (int masked = 1; masked < NSIG; ++masked)
            EXPECT_EQ(sigismember(&is.sa_mask, masked), sigismember(&was.sa_mask, masked))
                << when << ": signal " << signal << " masking " << masked;
    }
    EXPECT_EQ(after.stack.ss_sp, before.stack.ss_sp) << when;
    EXPECT_EQ(after.stack.ss_size, before.stack.ss_size) << when;
    EXPECT_EQ(after.stack.ss_flags, before.stack.ss_flags) << when;
    EXPECT_EQ(after.terminate, before.terminate) << when;
}

void OwnTerminate() {
    std::abort();
}

// A library must not take what it cannot give back: a program (or a test runner) with
// fault handlers of its own gets exactly those back, also after a second round.
TEST(CrashReporter, RemovedItPutsBackTheHandlersThatWereThereBefore) {
    // Handlers of the program's own, unlike the defaults, so that putting back the
    // defaults (or leaving ours) shows.
    alignas(16) static char ownStack[64 * 1024];
    stack_t ownAltStack{};
    ownAltStack.ss_sp = ownStack;
    ownAltStack.ss_size = sizeof ownStack;
    stack_t outerStack{};
    ASSERT_EQ(sigaltstack(&ownAltStack, &outerStack), 0);
    struct sigaction own {};
    own.sa_handler = +[](int) { _exit(3); };
    own.sa_flags = SA_RESTART;
    sigemptyset(&own.sa_mask);
    sigaddset(&own.sa_mask, SIGUSR2);
    struct sigaction outerTrap {};
    ASSERT_EQ(sigaction(SIGTRAP, &own, &outerTrap), 0);
    const std::terminate_handler outerTerminate = std::set_terminate(OwnTerminate);

    const FaultHandling before = FaultHandling::Now();
    EXPECT_FALSE(CrashReporterInstalled());
    for (const char* round : {"first round", "second round"}) {
        InstallCrashReporter();
        EXPECT_TRUE(CrashReporterInstalled()) << round;
        EXPECT_NE(std::get_terminate(), before.terminate) << round << ": not installed";
        RemoveCrashReporter();
        EXPECT_FALSE(CrashReporterInstalled()) << round;
        ExpectSameHandling(before, FaultHandling::Now(), round);
    }
    RemoveCrashReporter(); // not installed: nothing to give back
    ExpectSameHandling(before, FaultHandling::Now(), "removed twice");

    std::set_terminate(outerTerminate);
    sigaction(SIGTRAP, &outerTrap, nullptr);
    sigaltstack(&outerStack, nullptr);
}

// Whatever was put in over the reporter's handler after it was installed is not the
// reporter's to take away.
TEST(CrashReporter, RemovingItLeavesAHandlerPutInAfterIt) {
    struct sigaction outer {};
    sigaction(SIGFPE, nullptr, &outer);
    InstallCrashReporter();
    struct sigaction later {};
    later.sa_handler = +[](int) { _exit(4); };
    sigemptyset(&later.sa_mask);
    ASSERT_EQ(sigaction(SIGFPE, &later, nullptr), 0);
    RemoveCrashReporter();
    struct sigaction now {};
    sigaction(SIGFPE, nullptr, &now);
    EXPECT_EQ(now.sa_handler, later.sa_handler);
    sigaction(SIGFPE, &outer, nullptr);
}

TEST(CrashReporterDeathTest, RemovedAFaultGoesToTheHandlerBeforeItAndLeavesNoReport) {
    testing::ScratchFolder folder;
    EXPECT_EXIT(
        {
            KillAfter(kCrashLimit);
            struct sigaction own {};
            own.sa_handler = +[](int) { _exit(42); };
            sigemptyset(&own.sa_mask);
            sigaction(SIGTRAP, &own, nullptr);
            InstallCrashReporter();
            SetCrashReportFolder(folder.Root().string());
            RemoveCrashReporter();
            raise(SIGTRAP);
        },
        ::testing::ExitedWithCode(42), "");
    EXPECT_FALSE(std::filesystem::exists(folder.Root() / "crash.txt"));
}

} // namespace
} // namespace Quilo
