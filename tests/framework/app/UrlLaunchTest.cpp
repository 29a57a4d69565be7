#include "framework/app/UrlLaunch.h"
#include "../TestApp.h"

#include "../../support/ScratchFolder.h"
#include "../../support/UrlHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Quilo {
namespace {

using test::TestApp;
using testing::UrlHandler;
using testing::WaitForLaunches;

// Polls until the opener has ended (bounded: a hung child fails the test, not the run).
UrlOpener::State Settle(UrlOpener& opener) {
    for (int i = 0; i < 500 && opener.Poll() == UrlOpener::State::Running; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return opener.Poll();
}

TEST(UrlOpener, ReportsHowTheOpenerEnded) {
    using State = UrlOpener::State;
    const testing::ScratchFolder scratch;
    const UrlHandler handler;
    const std::string url = UrlHandler::Url("//example.org/");
    struct Case {
        std::string program;
        std::string url;
        bool starts;
        State ends;
    };
    const Case cases[] = {
        {handler.Opener(), url, true, State::Succeeded},
        {"/nonexistent/opener", url, false, State::Failed},
        {"no-such-opener-on-path", url, false, State::Failed},
        {handler.Opener(), "", false, State::Failed},
        {handler.Opener(), "--help", false, State::Failed},
        {handler.Opener(), url + "\nrm -rf", false, State::Failed},
    };
    for (const Case& c : cases) {
        UrlOpener opener(c.program);
        EXPECT_EQ(opener.Start(c.url), c.starts) << c.program << " " << c.url;
        EXPECT_EQ(Settle(opener), c.ends) << c.program << " " << c.url;
    }
    EXPECT_EQ(WaitForLaunches(1), std::vector<std::string>{url}) << "the refused never arrive";
}

// The shell reports a handler it cannot start at once; a POSIX opener's status comes when
// it ends. Either way the opening failed.
TEST(UrlOpener, ABrokenHandlerIsAFailure) {
    const testing::ScratchFolder scratch;
    const UrlHandler broken(UrlHandler::kBroken);
    UrlOpener opener(broken.Opener());
    opener.Start(UrlHandler::Url("//example.org/"));
    EXPECT_EQ(Settle(opener), UrlOpener::State::Failed);
}

// The browser gets the address the game asked for, as one argument: on Windows it travels
// in the handler's command line, where a space, a quote or a non-ASCII letter could split
// or change it. A quote may arrive as %22, which reads the same.
TEST(UrlOpener, TheAddressArrivesWhole) {
    const testing::ScratchFolder scratch;
    const UrlHandler handler;
    const std::string addresses[] = {
        UrlHandler::Url("//a.example/plain"),
        UrlHandler::Url("//a.example/two words,  two spaces"),
        UrlHandler::Url("//a.example/say \"hello\" now"),
        UrlHandler::Url("//a.example/?a=1&b=2|3^4<5>6"),
        UrlHandler::Url("//a.example/caf\xc3\xa9/\xce\xb6\xe6\xbc\xa2"),
        UrlHandler::Url("//a.example/100%25%20off/back\\slash"),
    };
    std::vector<std::string> sent;
    // Through the system's opener, and to a program named in its place.
    for (const std::string& program : {handler.Opener(), handler.Sink()}) {
        for (const std::string& address : addresses) {
            UrlOpener opener(program);
            EXPECT_TRUE(opener.Start(address)) << program << " " << address;
            EXPECT_EQ(Settle(opener), UrlOpener::State::Succeeded) << program << " " << address;
            // One at a time, so that they arrive in order.
            sent.push_back(address);
            WaitForLaunches(sent.size());
        }
    }
    std::vector<std::string> arrived;
    for (const std::string& address : WaitForLaunches(sent.size())) {
        std::string text;
        for (size_t i = 0; i < address.size(); ++i) {
            const bool quote = address.compare(i, 3, "%22") == 0;
            text += quote ? '"' : address[i];
            i += quote ? 2 : 0;
        }
        arrived.push_back(text);
    }
    EXPECT_EQ(arrived, sent);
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

// Each launch test runs in a scratch folder of its own, where the handler notes what it gets.
class OpenUrl : public ::testing::Test {
  protected:
    const testing::ScratchFolder scratch_;
    UrlApp app_;
    const std::string a_ = UrlHandler::Url("//a.example/");
    const std::string b_ = UrlHandler::Url("//b.example/");
};

TEST_F(OpenUrl, TheSamePendingAddressIsLaunchedOnce) {
    const UrlHandler handler;
    app_.urlOpenerProgram = handler.Opener();
    EXPECT_TRUE(app_.OpenUrl(a_));
    EXPECT_TRUE(app_.OpenUrl(a_));
    EXPECT_TRUE(app_.IsUrlLaunchPending());
    app_.TickFor(2000); // the opener ends well; the game is still active: still pending
    EXPECT_EQ(WaitForLaunches(1), std::vector<std::string>{a_});
    EXPECT_TRUE(app_.OpenUrl(b_));
    app_.TickFor(2000);
    EXPECT_EQ(WaitForLaunches(2), (std::vector<std::string>{a_, b_}));
}

// Once a launch has come to an end, asking for the same address again is a new launch:
// only a pending one is not repeated.
TEST_F(OpenUrl, ASettledAddressIsLaunchedAgain) {
    const UrlHandler handler;
    app_.urlOpenerProgram = handler.Opener();
    for (size_t launch = 1; launch <= 2; ++launch) {
        EXPECT_TRUE(app_.OpenUrl(a_));
        app_.TickFor(2000); // the opener has ended; the game is active: still pending
        app_.Deliver(MessageType::ActivateApp, 0); // the browser took the front
        EXPECT_FALSE(app_.IsUrlLaunchPending());
        app_.Deliver(MessageType::ActivateApp, 1);
        EXPECT_EQ(WaitForLaunches(launch).size(), launch);
    }
    EXPECT_EQ(WaitForLaunches(2), (std::vector<std::string>{a_, a_}));
    EXPECT_EQ(app_.events, "opened " + a_ + ";opened " + a_ + ";");
}

TEST_F(OpenUrl, MissingOpenerOrBrokenHandlerIsAFailure) {
    const UrlHandler broken(UrlHandler::kBroken);
    app_.urlOpenerProgram = "/nonexistent/opener";
    EXPECT_FALSE(app_.OpenUrl(a_));
    EXPECT_FALSE(app_.IsUrlLaunchPending());
    app_.urlOpenerProgram = broken.Opener();
    app_.OpenUrl(b_); // fails at once or when the opener ends, as the system has it
    app_.TickFor(5000);
    EXPECT_FALSE(app_.IsUrlLaunchPending());
    EXPECT_EQ(app_.events, "failed " + a_ + ";failed " + b_ + ";");
}

TEST_F(OpenUrl, LosingActivationMeansOpenedAndMayShutDown) {
    const UrlHandler handler;
    app_.urlOpenerProgram = handler.Opener();
    EXPECT_TRUE(app_.OpenUrl(a_, true));
    app_.Deliver(MessageType::ActivateApp, 0);
    EXPECT_EQ(app_.events, "opened " + a_ + ";");
    EXPECT_FALSE(app_.IsUrlLaunchPending());
    EXPECT_TRUE(app_.IsShuttingDown());
    WaitForLaunches(1); // the handler is done with the scratch folder
}

TEST_F(OpenUrl, StillActiveAfterTwelveSecondsTakesTheOpenersWord) {
    const UrlHandler handler;
    app_.urlOpenerProgram = handler.Opener();
    EXPECT_TRUE(app_.OpenUrl(a_));
    app_.TickFor(11000);
    EXPECT_EQ(app_.events, "");
    app_.TickFor(2000);
    EXPECT_EQ(app_.events, "opened " + a_ + ";");
    EXPECT_FALSE(app_.IsShuttingDown());
    WaitForLaunches(1);
}

} // namespace
} // namespace Quilo
