#include <gtest/gtest.h>

#include <tinyxml.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "app/WinSplash.h"
#include "foundation/ObjectFactory.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/JImage.h"

namespace {

// The start runs on the splash's worker; the test decides when it returns and whether the set-up
// queue is empty.
class FakeStart : public WinSplash::Host {
  public:
    void startGame() override {
        started = true;
        release.get_future().wait();
    }
    bool isSetupQueueEmpty() override { return queueEmpty.load(); }
    void onStartFinished() override { finished = true; }

    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> queueEmpty{true};
    std::promise<void> release;
};

class WinSplashTest : public ::testing::Test {
  protected:
    void SetUp() override { ObjectFactory::registerWidgets(); }
    void setPictures(const std::string& text) { host.files[host.getResourcePath("data/splash.xml")] = text; }
    void step(WinSplash& splash, double ms) {
        double dt = ms;
        splash.update(dt);
    }
    // Lets the start return and waits until the splash has seen it end.
    void finishStart(WinSplash& splash) {
        start.release.set_value();
        for (int i = 0; i < 500 && splash.getState() != WinSplash::kStarted; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(splash.getState(), WinSplash::kStarted);
        splash.waitForThread(false);
    }
    bool shown(const WinSplash& splash, size_t i) const { return splash.getPicture(i)->isVisible(); }

    ScalerScope scaler{1366, 768};
    FakeUiHost host;
    FakeStart start;
};

TEST_F(WinSplashTest, PicturesShowInTurnWhileTheStartRunsAndTheSplashWaitsForItsTimeout) {
    setPictures(R"(<Show>
        <Splash time="2" path="splash/one.png"/>
        <Splash time="3" path="splash/two.png"/>
        <Splash time="5"/>
        <Splash path="splash/three.png"/>
      </Show>)");
    WinSplash splash;
    splash.setHost(&start);
    ASSERT_EQ(splash.getPictureCount(), 3u);  // the one without a path is skipped
    splash.refresh();
    EXPECT_EQ(splash.getState(), WinSplash::kPlaying);
    EXPECT_TRUE(shown(splash, 0));
    EXPECT_FALSE(shown(splash, 1));
    EXPECT_FALSE(start.started.load());
    EXPECT_FALSE(splash.isStartBegun());

    step(splash, 1999);  // the first update starts the worker beside the show
    for (int i = 0; i < 500 && !start.started.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(start.started.load());
    EXPECT_TRUE(shown(splash, 0));
    step(splash, 1);
    EXPECT_FALSE(shown(splash, 0));
    EXPECT_TRUE(shown(splash, 1));
    // A start that ends while the pictures show leaves the show alone.
    start.release.set_value();
    for (int i = 0; i < 500 && !splash.isStartFinished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    splash.waitForThread(false);
    EXPECT_TRUE(start.finished.load());
    EXPECT_EQ(splash.getState(), WinSplash::kPlaying);
    step(splash, 3000);
    EXPECT_TRUE(shown(splash, 2));
    step(splash, 1000);  // the last picture (1 s without a time) ends and stays hidden
    EXPECT_FALSE(shown(splash, 2));
    EXPECT_EQ(splash.getCurrentPicture(), 3u);
    EXPECT_TRUE(splash.isVisible());

    step(splash, 16);  // no picture left
    EXPECT_EQ(splash.getState(), WinSplash::kStarted);
    // 5 s from the end of the last picture: 16 ms have passed so far.
    step(splash, 4900);
    EXPECT_TRUE(splash.isVisible());
    start.queueEmpty = false;
    step(splash, 200);
    EXPECT_TRUE(splash.isVisible()) << "steps the start queued are still waiting";
    start.queueEmpty = true;
    step(splash, 16);
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(WinSplashTest, WithoutPicturesTheStartBeginsAtTheFirstUpdate) {
    for (const char* text : {"", "<Show/>", "<Show><Splash time=\"2\"/></Show>", "not xml"}) {
        setPictures(text);
        WinSplash splash;
        FakeStart quick;
        splash.setHost(&quick);
        splash.refresh();
        EXPECT_EQ(splash.getState(), WinSplash::kPicturesDone) << text;
        step(splash, 16);
        // The start is held until the state is read, so a fast worker cannot end it first.
        EXPECT_EQ(splash.getState(), WinSplash::kStarting) << text;
        quick.release.set_value();
        splash.waitForThread(false);
        EXPECT_TRUE(quick.started.load()) << text;
    }
}

TEST_F(WinSplashTest, TheScreensTimeoutComesFromItsLayout) {
    setPictures("");
    host.addFile("splash.xml", R"(<Layout timeout="0.5"/>)");
    WinSplash splash;
    splash.setHost(&start);
    splash.setXml("splash.xml");
    splash.refresh();
    EXPECT_DOUBLE_EQ(splash.getTimeout(), 500.0);
    step(splash, 16);
    finishStart(splash);
    step(splash, 400);
    EXPECT_TRUE(splash.isVisible());
    step(splash, 100);
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(WinSplashTest, AStartLongerThanEverythingKeepsTheSplashUntilItEnds) {
    setPictures(R"(<Show><Splash time="0.5" path="a.png"/></Show>)");
    WinSplash splash;
    splash.setHost(&start);
    splash.refresh();
    step(splash, 500);
    step(splash, 16);
    ASSERT_EQ(splash.getState(), WinSplash::kStarting);
    for (int i = 0; i < 10; ++i) step(splash, 1000);
    EXPECT_TRUE(splash.isVisible());
    finishStart(splash);
    step(splash, 16);
    EXPECT_FALSE(splash.isVisible());
}

}  // namespace
