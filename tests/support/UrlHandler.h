// UrlHandler: stands a browser of the tests' own in for the one the system's web-address
// opener would start: zubbos_url_sink (tests/support/UrlSink.cpp), which notes every
// address it is given in "launches.txt" in its working folder, a test's scratch folder.
// On POSIX the sink is the opener program itself. On Windows the opener is the shell's
// "open", and the sink is registered as the handler of the scheme "zubbostest" for as long
// as the object lives, the way a browser registers itself for "https".
// A broken handler fails the opening instead: on POSIX an opener program that ends with
// status 1, on Windows a registered command whose program is missing (the shell says so at
// once). One object at a time: on Windows the registration is the user's.
#pragma once

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace Quilo::testing {

class UrlHandler {
  public:
    enum Kind { kNotes, kBroken };

    explicit UrlHandler(Kind kind = kNotes);
    ~UrlHandler();
    UrlHandler(const UrlHandler&) = delete;
    UrlHandler& operator=(const UrlHandler&) = delete;

    // The opener program to hand to UrlOpener (or the application's urlOpenerProgram).
    const std::string& Opener() const { return opener_; }
    // The sink named as an opener program of its own (on POSIX the same as Opener()).
    const std::string& Sink() const { return sink_; }
    // `rest` as an address of the handled scheme.
    static std::string Url(const std::string& rest) { return "zubbostest:" + rest; }

  private:
    std::string opener_;
    std::string sink_;
    bool inClassesRoot_ = false; // Windows: also registered in the classes root itself
};

// The addresses the sink has noted, one a line, once at least `count` have arrived or
// `limit` has passed (on Windows the shell starts the handler without waiting for it).
inline std::vector<std::string>
WaitForLaunches(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::vector<std::string> launches;
        std::ifstream in("launches.txt");
        for (std::string line; std::getline(in, line);)
            launches.push_back(line);
        if (launches.size() >= count || std::chrono::steady_clock::now() > end) return launches;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace Quilo::testing
