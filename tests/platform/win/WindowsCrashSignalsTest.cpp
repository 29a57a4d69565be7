// What the Windows side of the crash handler reads about a fault: the exception's name from
// the table, the stack walked from the fault's registers, the module and section of a code
// address, and the function names the symboliser finds in the program's own symbol table.
// Also the helper process the report window runs in: its arguments and standard input
// arrive whole.
#include "platform/CrashSignals.h"
#include "platform/CrashSymbols.h"
#include "platform/ProgramArguments.h"
#include "platform/SelfProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <windows.h>

namespace Quilo {
namespace {

TEST(WindowsCrashSignals, ExceptionsAreNamedFromTheTable) {
    struct Case {
        uint32_t code;
        const char* name; // nullptr: outside the table
    };
    const Case cases[] = {
        {0xC0000005, "Access Violation"},
        {0xC00000FD, "Stack Overflow"},
        {0xC0000094, "Integer Divide by Zero"},
        {0x80000003, "Breakpoint"},
        {0x00000000, "Wait 0"},
        {0xC000013A, "Ctrl+C Exit"},
        {0xE06D7363, nullptr},
        {0xC0000409, nullptr},
    };
    for (const Case& c : cases) {
        CrashContext crash;
        crash.exception = c.code;
        const CrashName named = NameCrash(crash);
        EXPECT_STREQ(named.name, c.name) << std::hex << c.code;
        EXPECT_EQ(named.code, c.code) << std::hex << c.code;
    }
    CrashContext escaped;
    escaped.terminate = true;
    EXPECT_EQ(NameCrash(escaped).name, nullptr);
    EXPECT_EQ(NameCrash(escaped).code, 0xE06D7363u);
    escaped.outOfMemory = true;
    EXPECT_STREQ(NameCrash(escaped).name, "No Memory");
}

// The registers as a fault would leave them, taken inside a function of this program.
[[gnu::noinline]] void TakeContextHere(CONTEXT& context) {
    RtlCaptureContext(&context);
    // Code after the call keeps it from becoming a jump, which would take the caller's.
    asm volatile("" ::: "memory");
}

TEST(WindowsCrashSignals, TheStackStartsAtTheFaultAndItsFunctionsAreNamed) {
    CONTEXT context{};
    TakeContextHere(context);
    CrashContext crash;
    crash.instruction = context.Rip;
    crash.machineContext = &context;
    void* frames[64];
    const int count = CrashBacktrace(crash, frames, 64);
    ASSERT_GE(count, 3);
    EXPECT_EQ(reinterpret_cast<DWORD64>(frames[0]), context.Rip);

    ReadLoadedModules();
    const ModuleSpot spot = FindModule(context.Rip);
    EXPECT_EQ(std::string(spot.name, spot.nameLength), "WindowsCrashSignalsTest.exe");
    EXPECT_EQ(spot.section, 1) << "code lies in the first section, .text";
    EXPECT_FALSE(IsRuntimeModule(spot));
    const ModuleSpot system = FindModule(reinterpret_cast<uintptr_t>(&GetTickCount64));
    EXPECT_TRUE(IsRuntimeModule(system)) << std::string(system.name, system.nameLength);

    const CrashSymbols symbols;
    EXPECT_NE(symbols.Describe(uintptr_t(frames[0]), false)
                  .function.find("Quilo::(anonymous namespace)::TakeContextHere"),
              std::string::npos);
    // The frame that called it, found by unwinding.
    EXPECT_NE(
        symbols.Describe(uintptr_t(frames[1]), true).function.find("TheStackStartsAtTheFault"),
        std::string::npos);
    EXPECT_TRUE(symbols.Describe(0x10, true).function.empty());
}

TEST(WindowsCrashSignals, RegistersComeFromTheFaultsContext) {
    CONTEXT context{};
    context.Rax = 0x1122334455667788;
    context.Rip = 0xABCDEF;
    context.EFlags = 0x246;
    CrashContext crash;
    crash.machineContext = &context;
    CrashRegisters registers;
    ReadCrashRegisters(crash, registers);
    std::ostringstream text;
    for (int i = 0; i < registers.count; ++i)
        text << registers.items[i].label << std::hex << std::uppercase << registers.items[i].value;
    EXPECT_EQ(text.str().rfind("RAX:1122334455667788 RBX:", 0), 0u) << text.str();
    EXPECT_NE(text.str().find("\r\nRIP:ABCDEF"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\r\nFlags:246"), std::string::npos) << text.str();
    ReadCrashRegisters(CrashContext{}, registers);
    EXPECT_EQ(registers.count, 0);
}

constexpr const char* kChildVariable = "ZUBBOS_SELF_PROCESS_CHILD";
// Blanks, quotes and backslashes where the system's command-line rules treat them apart,
// and a name outside the ANSI code page.
const std::vector<std::string> kArguments = {"--gtest_filter=WindowsSelfProcess.ChildSide",
                                             "plain",
                                             "with blank",
                                             "C:\\folder with blank\\",
                                             "a \"quoted\" word",
                                             "back\\\\\"slash",
                                             "Zo\xC3\xAB",
                                             ""};

// Run only as the helper of the test below: writes what it was given where the parent reads.
TEST(WindowsSelfProcess, ChildSide) {
    const char* out = std::getenv(kChildVariable);
    if (!out) GTEST_SKIP() << "only run as the helper of ArgumentsAndInputArriveWhole";
    std::ofstream file(out, std::ios::binary);
    for (const std::string& argument : ProgramArguments(__argc, __argv))
        file << argument << '\n';
    file << "input:" << ReadStandardInput(16);
}

TEST(WindowsSelfProcess, ArgumentsAndInputArriveWhole) {
    const auto out = std::filesystem::temp_directory_path() /
                     ("zubbos-self-" + std::to_string(GetCurrentProcessId()) + ".txt");
    SetEnvironmentVariableA(kChildVariable, out.string().c_str());
    std::vector<const char*> arguments;
    for (const std::string& argument : kArguments)
        arguments.push_back(argument.c_str());
    const std::string input = "report\r\nlonger than the child reads";
    const bool ran = RunSelfWithInput(arguments.data(), int(arguments.size()), input.data(),
                                      input.size(), nullptr, 0);
    SetEnvironmentVariableA(kChildVariable, nullptr);
    ASSERT_TRUE(ran);
    std::ifstream file(out, std::ios::binary);
    std::stringstream got;
    got << file.rdbuf();
    file.close();
    std::filesystem::remove(out);
    std::string expected;
    for (const std::string& argument : kArguments)
        expected += argument + '\n';
    expected += "input:" + input.substr(0, 16);
    EXPECT_EQ(got.str(), expected);
}

} // namespace
} // namespace Quilo
