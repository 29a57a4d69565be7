// The faults the crash reporter's tests end their death-test children with, in functions
// of their own so that a report must name them, and how a test finds them in a report.
#pragma once

#include <cstdint>
#include <new>
#include <string>

namespace Quilo {
namespace {

[[gnu::noinline]] void CrashHere(volatile int* where) {
    *where = 42;
}

// Never ends on its own: `depth` only grows.
[[gnu::noinline]] int Recurse(int depth) {
    volatile char frame[512];
    frame[0] = char(depth);
    if (depth < 0) return 0;
    return Recurse(depth + 1) + frame[0];
}

[[maybe_unused]] volatile int gCallsReturned = 0;

// A call through a function pointer that holds no code (null, or corrupted to point
// elsewhere): it faults at `address`, with this function's return address on the stack.
[[gnu::noinline, maybe_unused]] void CallThroughPointer(uintptr_t address) {
    const auto code = reinterpret_cast<void (*)()>(address);
    code();
    gCallsReturned = 1; // not a tail call: this function stays on the stack
}

// A jump to `address` with that address where the return address belongs: a stack as
// broken as the code pointer, which the unwinder faults on too.
[[gnu::noinline, maybe_unused]] void JumpWithBrokenStack(uintptr_t address) {
#if defined(__x86_64__)
    asm volatile("push %0\n\tjmp *%0" : : "r"(address) : "memory");
#else
    CallThroughPointer(address);
#endif
}

[[gnu::noinline]] void AllocateTooMuch() {
    throw std::bad_alloc();
}

// Nothing may escape here, so the exception ends the process where it is (a death test
// would otherwise catch it).
[[gnu::noinline]] void ThrowOutOfMemory() noexcept {
    AllocateTooMuch();
}

// The first line of a report's stack (after the header and its empty line); "" if none.
std::string FirstStackFrame(const std::string& report) {
    const size_t stack = report.find("\r\n\r\n");
    if (stack == std::string::npos) return "";
    return report.substr(stack + 4, report.find("\r\n", stack + 4) - stack - 4);
}

// An escaped exception's stack starts where it was thrown, not in the reporter.
bool StartsWhereThrown(const std::string& report) {
    const std::string first = FirstStackFrame(report);
    return first.find("ThrowOutOfMemory") != std::string::npos ||
           first.find("AllocateTooMuch") != std::string::npos;
}

} // namespace
} // namespace Quilo
