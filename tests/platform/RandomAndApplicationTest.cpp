// The seeded random source and the application's external calls.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <set>
#include <thread>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {

TEST(RandomTest, IntegerRangesAreHalfOpenAndFloatRangesClosed) {
  cs::Random r(7);
  std::set<int> ints;
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 20000; ++i) {
    int v = r.Range(30, 65);
    ASSERT_GE(v, 30);
    ASSERT_LT(v, 65);
    ints.insert(v);
    float f = r.Range(10.0f, 20.0f);
    ASSERT_GE(f, 10.0f);
    ASSERT_LE(f, 20.0f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  EXPECT_EQ(ints.size(), 35u) << "every value from 30 to 64 turns up";
  EXPECT_LT(lo, 10.01f);
  EXPECT_GT(hi, 19.99f);
  EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its lower end";
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  cs::Random a(99), b(99), c(100);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(ApplicationTest, OnlyWebAndStoreAddressesOpen) {
  cs::Log::SetEcho(false);
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"market://details?id=com.curbside.game", true},
      {"itms-apps://itunes.apple.com/app/id1", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.org/a b", false},
      {"https://example.org/;rm -rf ~\n", false},
      {"-https://example.org", false},
      {"https://", false},
      {"", false},
  };
  cs::Application app;
  for (const auto& c : cases) {
    EXPECT_EQ(cs::Application::IsAllowedExternalUrl(c.url), c.allowed) << c.url;
    EXPECT_EQ(app.OpenURL(c.url), c.allowed) << c.url;
  }
  EXPECT_EQ(app.openedUrls().size(), 4u) << "headless: recorded, not opened";
}

// Every opened address starts a program; each is collected once it ends, so
// a long session of store and privacy links leaves no zombie processes.
TEST(ApplicationTest, ProgramsStartedToOpenAddressesAreReaped) {
  cs::Log::SetEcho(false);
  cs::Application app;
  app.SetOpensExternally(true);
  app.SetOpenProgram("true");  // ends at once, whatever its argument
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.OpenURL("https://example.org/page"));
  // Each open first collects the programs that have already ended; the one
  // it has just started is still listed.
  EXPECT_GE(app.runningChildren(), 1u);
  EXPECT_LE(app.runningChildren(), 3u);
  // The programs end on their own; wait for that (at most about 10 s).
  for (int i = 0; i < 1000 && app.runningChildren() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    app.ReapChildren();
  }
  EXPECT_EQ(app.runningChildren(), 0u);
  int status = 0;
  errno = 0;
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "no child left to collect";
  EXPECT_EQ(errno, ECHILD);
}

TEST(ApplicationTest, TerminateEndsAtOnceAndQuitIsOrderly) {
  cs::Application app;
  bool terminated = false;
  app.SetTerminateHook([&] { terminated = true; });
  app.Terminate();
  EXPECT_TRUE(terminated);
  EXPECT_FALSE(app.quitRequested());
  app.Quit();
  EXPECT_TRUE(app.quitRequested());
  EXPECT_EQ(app.productName(), "Curbside");
}

}  // namespace
