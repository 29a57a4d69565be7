#include "platform/UrlOpener.h"

#include "platform/win/WideText_internal.h"

#include <cstdio>
#include <windows.h>

namespace Quilo {
namespace {

// The shell puts the address into the handler's command line, which browsers register with
// the address in quotes ("%1"): a quote in it would end the argument early and the browser
// would be given another address. Percent-encoded it reads the same.
std::string ForCommandLine(const std::string& url) {
    std::string text;
    for (const char c : url)
        text += c == '"' ? std::string("%22") : std::string(1, c);
    return text;
}

} // namespace

// On Windows the address goes to the shell's "open" verb, which hands it to the user's
// browser and returns at once; there is no child of ours to reap. A program named other
// than the desktop default is started the same way, with the address as its argument.
UrlOpener::UrlOpener(std::string program) : program_(std::move(program)) {}

UrlOpener::~UrlOpener() = default;

bool UrlOpener::Start(const std::string& url) {
    state_ = State::Failed;
    if (!IsOpenableUrl(url)) {
        std::fprintf(stderr, "Refusing to open the address \"%s\"\n", url.c_str());
        return false;
    }
    const std::wstring wideUrl = detail::Widen(ForCommandLine(url));
    const bool viaShell = program_ == "xdg-open";
    const std::wstring file = viaShell ? wideUrl : detail::Widen(program_);
    // A named program is given the address as one argument of its command line.
    const std::wstring argument = L"\"" + wideUrl + L"\"";
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", file.c_str(), viaShell ? nullptr : argument.c_str(),
                      nullptr, SW_SHOWNORMAL);
    // Values above 32 mean success; the rest are error codes.
    if (reinterpret_cast<INT_PTR>(result) <= 32) {
        std::fprintf(stderr, "Cannot open %s: shell error %d\n", url.c_str(),
                     int(reinterpret_cast<INT_PTR>(result)));
        return false;
    }
    state_ = State::Succeeded;
    return true;
}

UrlOpener::State UrlOpener::Poll() {
    return state_;
}

} // namespace Quilo
