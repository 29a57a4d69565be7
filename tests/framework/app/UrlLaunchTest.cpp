#include "framework/app/UrlLaunch.h"
#include "../TestApp.h"

#include "../../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace Quilo {
namespace {

using test::TestApp;

// Polls until the opener has ended (bounded: a hung child fails the test, not the run).
UrlOpener::State Settle(UrlOpener& opener) {
    for (int i = 0; i < 500 && opener.Poll() == UrlOpener::State::Running; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return opener.Poll();
}

TEST(UrlOpener, ReportsHowTheOpenerEnded) {
    using State = UrlOpener::State;
    struct Case {
        const char* program;
        const char* url;
        bool starts;
        State ends;
    };
    const Case cases[] = {
        {"true", "https://example.org/", true, State::Succeeded},
        {"false", "https://example.org/", true, State::Failed},
        {"/nonexistent/opener", "https://example.org/", false, State::Failed},
        {"no-such-opener-on-path", "https://example.org/", false, State::Failed},
        {"true", "", false, State::Failed},
        {"true", "--help", false, State::Failed},
        {"true", "https://example.org/\nrm -rf", false, State::Failed},
    };
    for (const Case& c : cases) {
        UrlOpener opener(c.program);
        EXPECT_EQ(opener.Start(c.url), c.starts) << c.program << " " << c.url;
        EXPECT_EQ(Settle(opener), c.ends) << c.program << " " << c.url;
    }
}

struct UrlApp : TestApp {
    void OnUrlOpened(const std::string& url) override {
        events += "opened " + url + ";";
        TestApp::OnUrlOpened(url);
    }
    void OnUrlOpenFailed(const std::string& url) override {
        events += "failed " + url + ";";
        TestApp::OnUrlOpenFailed(url);
    }
    void Deliver(MessageType type, uint64_t wParam = 0) {
        HandleWindowMessage({type, wParam, 0});
        while (DispatchDeferredMessage()) {
        }
    }
    // Timer ticks until the pending launch is settled or `ms` of fake time have passed.
    void TickFor(uint32_t ms) {
        for (uint32_t t = 0; t <= ms && IsUrlLaunchPending(); t += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            clock.Advance(10);
            Deliver(MessageType::Timer);
        }
    }
};

// An opener that only notes each address it is given in "launches.txt" (in the working
// folder, a test's scratch folder); returns the program to use.
std::string WriteLoggingOpener() {
    std::ofstream("opener.sh") << "#!/bin/sh\necho \"$1\" >> launches.txt\n";
    std::filesystem::permissions("opener.sh", std::filesystem::perms::owner_all);
    return "./opener.sh";
}

std::string LoggedLaunches() {
    std::ifstream in("launches.txt");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(OpenUrl, TheSamePendingAddressIsLaunchedOnce) {
    const testing::ScratchFolder scratch;
    UrlApp app;
    app.urlOpenerProgram = WriteLoggingOpener();
    EXPECT_TRUE(app.OpenUrl("https://a.example/"));
    EXPECT_TRUE(app.OpenUrl("https://a.example/"));
    EXPECT_TRUE(app.IsUrlLaunchPending());
    app.TickFor(2000); // the opener ends well; the game is still active: still pending
    EXPECT_TRUE(app.OpenUrl("https://b.example/"));
    app.TickFor(2000);
    EXPECT_EQ(LoggedLaunches(), "https://a.example/\nhttps://b.example/\n");
}

// Once a launch has come to an end, asking for the same address again is a new launch:
// only a pending one is not repeated.
TEST(OpenUrl, ASettledAddressIsLaunchedAgain) {
    const testing::ScratchFolder scratch;
    UrlApp app;
    app.urlOpenerProgram = WriteLoggingOpener();
    for (int launch = 0; launch < 2; ++launch) {
        EXPECT_TRUE(app.OpenUrl("https://a.example/"));
        app.TickFor(2000); // the opener has ended; the game is active: still pending
        app.Deliver(MessageType::ActivateApp, 0); // the browser took the front
        EXPECT_FALSE(app.IsUrlLaunchPending());
        app.Deliver(MessageType::ActivateApp, 1);
    }
    EXPECT_EQ(LoggedLaunches(), "https://a.example/\nhttps://a.example/\n");
    EXPECT_EQ(app.events, "opened https://a.example/;opened https://a.example/;");
}

TEST(OpenUrl, MissingOpenerOrBadExitIsAFailure) {
    UrlApp app;
    app.urlOpenerProgram = "/nonexistent/opener";
    EXPECT_FALSE(app.OpenUrl("https://a.example/"));
    EXPECT_FALSE(app.IsUrlLaunchPending());
    app.urlOpenerProgram = "false";
    EXPECT_TRUE(app.OpenUrl("https://b.example/"));
    app.TickFor(5000);
    EXPECT_FALSE(app.IsUrlLaunchPending());
    EXPECT_EQ(app.events, "failed https://a.example/;failed https://b.example/;");
}

TEST(OpenUrl, LosingActivationMeansOpenedAndMayShutDown) {
    UrlApp app;
    app.urlOpenerProgram = "true";
    EXPECT_TRUE(app.OpenUrl("https://a.example/", true));
    app.Deliver(MessageType::ActivateApp, 0);
    EXPECT_EQ(app.events, "opened https://a.example/;");
    EXPECT_FALSE(app.IsUrlLaunchPending());
    EXPECT_TRUE(app.IsShuttingDown());
}

TEST(OpenUrl, StillActiveAfterTwelveSecondsTakesTheOpenersWord) {
    UrlApp app;
    app.urlOpenerProgram = "true";
    EXPECT_TRUE(app.OpenUrl("https://a.example/"));
    app.TickFor(11000);
    EXPECT_EQ(app.events, "");
    app.TickFor(2000);
    EXPECT_EQ(app.events, "opened https://a.example/;");
    EXPECT_FALSE(app.IsShuttingDown());
}

} // namespace
} // namespace Quilo
