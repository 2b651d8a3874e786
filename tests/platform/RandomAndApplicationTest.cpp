// The seeded random source and the application's external calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/AppIdentity.h"
#include "platform/engine/Application.h"
#include "platform/engine/DataRoot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LogTail.h"
#include "platform/engine/Random.h"
#include "platform/render/ProgramCache.h"
#include "platform/storage/PrefStore.h"
#include "platform/web/WebRequests.h"
#include "support/EngineFixture.h"

namespace {

// Checks random ranges and repeatable seeds, which addresses an application agrees to open and
// through what, how it ends, and how the identity in an engine's config spreads to names and
// folders. The random and application tests build their object directly, while the identity tests
// build a headless engine and ask its parts. Log expectations need a LogTail that exists before
// the call under test. The data folder tests share the process environment, so each sets its
// variable just before asking for the path and clears it afterwards.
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
  // Three separate sources, each drawn once per pass, so the sequences stay in step. Seeds 99 and
  // 100 may agree on single draws; the test fails only if all 100 agree.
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
  cs::LogTail log;
  log.SetEcho(false);
  // Four schemes pass. The refused rows cover other schemes, a space or newline inside an
  // otherwise good address, a leading dash, a scheme with nothing after it, and the empty string.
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
    // The static check and the call itself must give the same answer, so a caller can ask first
    // without opening anything.
    EXPECT_EQ(cs::Application::IsAllowedExternalUrl(c.url), c.allowed) << c.url;
    EXPECT_EQ(app.OpenURL(c.url), c.allowed) << c.url;
  }
  // Four of the eleven rows are allowed, so a refused address must leave no record.
  EXPECT_EQ(app.openedUrls().size(), 4u) << "headless: recorded, not opened";
}

// Opening externally hands each allowed address to the program's opener
// once, as one string; an opener's failure and a missing opener fail the
// call (and are logged), and a refused address never reaches the opener.
TEST(ApplicationTest, AddressesOpenThroughTheProgramsOpener) {
  cs::LogTail log;
  log.SetEcho(false);
  cs::Application app;
  app.SetOpensExternally(true);
  EXPECT_FALSE(app.OpenURL("https://example.org/page")) << "no opener: cannot open";
  EXPECT_TRUE(log.Contains("no way to open addresses"));

  std::vector<std::string> handed;
  bool works = true;
  // The opener reports failure by returning false and writes its reason to `error`. Both locals
  // are captured by reference, so flipping `works` later changes the opener already installed.
  app.SetUrlOpener([&](const std::string& url, std::string* error) {
    handed.push_back(url);
    if (!works) *error = "no browser";
    return works;
  });
  EXPECT_TRUE(app.OpenURL("https://example.org/page"));
  EXPECT_FALSE(app.OpenURL("file:///etc/passwd"));
  works = false;
  EXPECT_FALSE(app.OpenURL("market://details?id=x"));
  EXPECT_TRUE(log.Contains("no browser"));
  // Two entries from four calls: the first call came before there was an opener, and the file
  // address was refused. The market address is listed although its call failed, because the opener
  // notes it before failing.
  EXPECT_EQ(handed,
            (std::vector<std::string>{"https://example.org/page", "market://details?id=x"}));
}

TEST(ApplicationTest, TerminateEndsAtOnceAndQuitIsOrderly) {
  cs::Application app;
  bool terminated = false;
  // The hook runs inside Terminate(), as the flag is read right after it. Terminate() must not
  // also count as a quit request.
  app.SetTerminateHook([&] { terminated = true; });
  app.Terminate();
  EXPECT_TRUE(terminated);
  EXPECT_FALSE(app.quitRequested());
  app.Quit();
  EXPECT_TRUE(app.quitRequested());
}

// What a program tells the engine about itself reaches everything that names
// the program: the application facts, the data folder, the user agent and the
// default folders. An engine told nothing names no program.
TEST(AppIdentityTest, TheProgramsIdentityReachesItsNamesAndFolders) {
  const std::filesystem::path data =
      std::filesystem::path(::testing::TempDir()) / "identity_data" / "share" / "game";
  std::filesystem::create_directories(data);
  struct Case {
    const char* what;
    cs::AppIdentity identity;
    const char* userAgent;
    const char* prefsUnderData;      // the preference file under XDG_DATA_HOME=/xdg
    const char* programsUnderCache;  // the program cache under XDG_CACHE_HOME=/cache
  };
  cs::AppIdentity game;
  game.productName = "Pothole";
  game.identifier = "org.example.pothole";
  game.version = "2.3";
  game.folderName = "pothole";
  game.dataDirVariable = "POTHOLE_TEST_DATA_DIR";
  game.dataFromExe = "../share/game";
  // With no folder name the preference path just loses that level, /xdg/prefs.db, but the program
  // cache gets no path at all. With neither product name nor version the user agent is empty,
  // without a stray slash.
  const Case cases[] = {
      {"a named program", game, "Pothole/2.3", "/xdg/pothole/prefs.db", "/cache/pothole/programs"},
      {"nothing told", cs::AppIdentity{}, "", "/xdg/prefs.db", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cs::Engine engine(cs::EngineConfig{.headless = true,
                                       .seed = 1,
                                       .identity = c.identity,
                                       .webBase = curbside::testing::kNoWebOrigin});
    engine.logTail().SetEcho(false);
    EXPECT_EQ(engine.application().productName(), c.identity.productName);
    EXPECT_EQ(engine.application().identifier(), c.identity.identifier);
    EXPECT_EQ(engine.application().version(), c.identity.version);
    EXPECT_EQ(cs::WebRequests::Of(engine).userAgent(), c.userAgent);
    EXPECT_EQ(cs::PrefStore::DefaultPathFor(c.identity.folderName, "/xdg", "/home/ann"),
              std::filesystem::path(c.prefsUnderData));
    EXPECT_EQ(cs::ProgramCache::DefaultFolderFor(c.identity.folderName, "/cache", "/home/ann"),
              std::filesystem::path(c.programsUnderCache));
  }

  // The data folder: the program's variable first, else beside the executable.
  cs::Engine named(cs::EngineConfig{
      .headless = true, .seed = 1, .identity = game, .webBase = curbside::testing::kNoWebOrigin});
  named.logTail().SetEcho(false);
  // Set after `named` was built, so the expectation holds only if the variable is read later than
  // construction.
  setenv("POTHOLE_TEST_DATA_DIR", data.c_str(), 1);
  EXPECT_EQ(named.application().dataRoot().Path(), data.string());
  unsetenv("POTHOLE_TEST_DATA_DIR");
  // With the variable unset, Locate must equal a Find whose first argument is empty, leaving the
  // path relative to the executable's folder to decide.
  EXPECT_EQ(cs::DataRoot::Locate(game),
            cs::DataRoot::Find("", cs::DataRoot::ExecutableFolder(), "../share/game"));
  // An explicit folder replaces the one already found.
  named.application().dataRoot().Set("/elsewhere");
  EXPECT_EQ(named.application().dataRoot().Path(), "/elsewhere");
}

TEST(AppIdentityTest, AMissingDataFolderIsReportedWithTheProgramsVariable) {
  cs::AppIdentity game;
  game.dataDirVariable = "POTHOLE_TEST_DATA_DIR";
  game.dataContents = "levels/ and sounds/";
  cs::Engine engine(cs::EngineConfig{
      .headless = true, .seed = 1, .identity = game, .webBase = curbside::testing::kNoWebOrigin});
  engine.logTail().SetEcho(false);
  setenv("POTHOLE_TEST_DATA_DIR", "/no/such/folder", 1);
  // The variable's folder is returned as given even though it does not exist; the problem shows
  // only in the log.
  EXPECT_EQ(engine.application().dataRoot().Path(), "/no/such/folder");
  unsetenv("POTHOLE_TEST_DATA_DIR");
  // The message is put together from the path tried, `dataDirVariable` and `dataContents`, so a
  // change to its wording must keep all three.
  EXPECT_TRUE(engine.logTail().Contains(
      "data: no game data folder at '/no/such/folder'; reinstall the game or set "
      "POTHOLE_TEST_DATA_DIR to the folder holding levels/ and sounds/"));
}

}  // namespace
