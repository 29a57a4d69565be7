// On Windows a process that crashes leaves crash.txt naming the exception as the table
// does, with the module and logical address, a stack that starts at the faulting function
// and names it, the registers and the system; also when the stack has run out or an
// escaped exception ends it. The process then ends with the exception's code. Removed
// again, the reporter leaves the process's fault handling as it found it.
#include "../../../support/ScratchFolder.h"
#include "../CrashingCode.h"
#include "framework/crash/CrashReporter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <windows.h>

namespace Quilo {
namespace {

// Windows has no fork: a death test's child runs its test again from the start. It must
// report into the folder its parent made, which the parent names in the environment (in
// UTF-16, so that a folder named outside the ANSI code page arrives whole).
class ReportFolder {
  public:
    // The scratch folder itself, or a folder `inside` it.
    explicit ReportFolder(const char8_t* inside = nullptr) {
        if (const wchar_t* inherited = _wgetenv(kVariable)) {
            path_ = inherited;
            return;
        }
        scratch_.emplace();
        path_ = scratch_->Root();
        if (inside) {
            path_ /= inside;
            std::filesystem::create_directory(path_);
        }
        SetEnvironmentVariableW(kVariable, path_.c_str());
    }
    ~ReportFolder() {
        if (scratch_) SetEnvironmentVariableW(kVariable, nullptr);
    }
    ReportFolder(const ReportFolder&) = delete;
    ReportFolder& operator=(const ReportFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // In the child, first thing.
    void InstallReporter() const {
        InstallCrashReporter();
        const std::u8string name = path_.u8string();
        SetCrashReportFolder(std::string(name.begin(), name.end()));
    }
    std::string Report() const {
        std::stringstream report;
        report << std::ifstream(path_ / "crash.txt", std::ios::binary).rdbuf();
        return report.str();
    }

  private:
    static constexpr const wchar_t* kVariable = L"ZUBBOS_TEST_CRASH_FOLDER";
    std::optional<testing::ScratchFolder> scratch_;
    std::filesystem::path path_;
};

TEST(WindowsCrashReportDeathTest, AnAccessViolationLeavesItsReport) {
    const ReportFolder folder;
    EXPECT_EXIT(
        {
            folder.InstallReporter();
            volatile uintptr_t unmapped = 16;
            CrashHere(reinterpret_cast<volatile int*>(unmapped));
        },
        ::testing::ExitedWithCode(int(EXCEPTION_ACCESS_VIOLATION)), "Exception: Access Violation");
    const std::string text = folder.Report();
    EXPECT_EQ(text.rfind("Exception: Access Violation (code 0xC0000005) at address ", 0), 0u)
        << text;
    EXPECT_NE(text.find("\r\nModule: WindowsCrashReportTest.exe\r\nLogical Address: 0001:"),
              std::string::npos)
        << text;
    // The first frame of the stack is the faulting function.
    EXPECT_NE(FirstStackFrame(text).find("Quilo::(anonymous namespace)::CrashHere(int volatile*)+"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\nRIP:"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nWindows Ver: NT "), std::string::npos) << text;
}

// The report goes to the folder the program names for it, also one named outside the ANSI
// code page.
TEST(WindowsCrashReportDeathTest, AReportGoesToAFolderNamedOutsideAscii) {
    const ReportFolder folder(u8"Jeux-données ζ");
    EXPECT_EXIT(
        {
            folder.InstallReporter();
            volatile uintptr_t unmapped = 16;
            CrashHere(reinterpret_cast<volatile int*>(unmapped));
        },
        ::testing::ExitedWithCode(int(EXCEPTION_ACCESS_VIOLATION)), "This report was saved in ");
    EXPECT_EQ(folder.Report().rfind("Exception: Access Violation", 0), 0u);
}

TEST(WindowsCrashReportDeathTest, AStackOverflowLeavesItsReport) {
    const ReportFolder folder;
    EXPECT_EXIT(
        {
            folder.InstallReporter();
            Recurse(0);
        },
        ::testing::ExitedWithCode(int(EXCEPTION_STACK_OVERFLOW)), "Exception: Stack Overflow");
    const std::string text = folder.Report();
    EXPECT_EQ(text.rfind("Exception: Stack Overflow (code 0xC00000FD)", 0), 0u) << text;
    EXPECT_NE(text.find("Recurse"), std::string::npos) << text;
}

TEST(WindowsCrashReportDeathTest, AnEscapedOutOfMemoryIsNamedAndItsStackStartsWhereItWasThrown) {
    const ReportFolder folder;
    EXPECT_EXIT(
        {
            folder.InstallReporter();
            ThrowOutOfMemory();
        },
        ::testing::ExitedWithCode(3), "Exception: No Memory");
    const std::string text = folder.Report();
    EXPECT_EQ(text.rfind("Exception: No Memory (code 0xC0000017) at address ", 0), 0u) << text;
    EXPECT_NE(text.find("C++ exception: St9bad_alloc: std::bad_alloc"), std::string::npos) << text;
    EXPECT_TRUE(StartsWhereThrown(text)) << text;
}

LONG WINAPI OwnFilter(EXCEPTION_POINTERS*) {
    return EXCEPTION_CONTINUE_SEARCH;
}

LONG WINAPI ExitFilter(EXCEPTION_POINTERS*) {
    ExitProcess(42);
}

void OwnTerminate() {
    std::abort();
}

// A library must not take what it cannot give back: the program's own filter and
// terminate handler come back, also after a second round.
TEST(WindowsCrashReport, RemovedItPutsBackTheFilterAndTerminateHandlerThatWereThereBefore) {
    const LPTOP_LEVEL_EXCEPTION_FILTER outerFilter = SetUnhandledExceptionFilter(OwnFilter);
    const std::terminate_handler outerTerminate = std::set_terminate(OwnTerminate);
    for (const char* round : {"first round", "second round"}) {
        InstallCrashReporter();
        EXPECT_TRUE(CrashReporterInstalled()) << round;
        RemoveCrashReporter();
        EXPECT_FALSE(CrashReporterInstalled()) << round;
        // Reading the filter means setting it.
        EXPECT_EQ(SetUnhandledExceptionFilter(OwnFilter), &OwnFilter) << round;
        EXPECT_EQ(std::get_terminate(), &OwnTerminate) << round;
    }
    std::set_terminate(outerTerminate);
    SetUnhandledExceptionFilter(outerFilter);
}

TEST(WindowsCrashReportDeathTest, RemovedAFaultGoesToTheFilterBeforeItAndLeavesNoReport) {
    const ReportFolder folder;
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(ExitFilter);
            folder.InstallReporter();
            RemoveCrashReporter();
            volatile uintptr_t unmapped = 16;
            CrashHere(reinterpret_cast<volatile int*>(unmapped));
        },
        ::testing::ExitedWithCode(42), "");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "crash.txt"));
}

} // namespace
} // namespace Quilo
