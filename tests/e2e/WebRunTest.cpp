// The executable against the sample web server on 127.0.0.1: the ad
// settings stored from a good server and nothing from a failing one or from
// a redirect off the base, the consent dialogs reported and answered, the
// runs ending with exit code 0.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/storage/PrefStore.h"
#include "support/WebFixture.h"

namespace {

using curbside::sample::Fault;

// Runs the game as a child process against a local sample server, then opens the store it left to
// see what was kept. RunAgainst does this for both tests and returns a WebRun with the exit code,
// the event output and the stored values. These keys are the settings it counts, so the 11
// expected from a good server is the length of this list.
const char* const kAdSettingKeys[] = {"AdmobBannerID", "AdmobInterstitials",
                                      "Heyzap",        "Vantor",
                                      "Analytics",     "Banner",
                                      "OnPlay",        "Pause",
                                      "Home",          "Replay",
                                      "Exit"};

// The defaults describe a run that never started: exit code -1, no output and nothing stored.
struct WebRun {
  int exitCode = -1;
  std::string out;
  int adSettingsStored = 0;
  std::string userConsent;
};

// Runs the game against `origin` with a store of its own under the build
// folder (emptied first unless `fresh` is false).
WebRun RunAgainst(const std::string& origin, const std::string& extra, const std::string& tag,
                  int frames = 600, bool fresh = true) {
  const auto dir = std::filesystem::path(CURBSIDE_TEST_BINARY_DIR) / "web-run-test" / tag;
  if (fresh) std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto prefs = dir / "prefs.db";
  const std::string cmd = std::string(CURBSIDE_APP_PATH) + " --headless --web-base " + origin +
                          " --frames " + std::to_string(frames) + " --events --prefs " +
                          prefs.string() + " " + extra + " 2>/dev/null";
  WebRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto store = cs::PrefStore::Open(prefs);
  for (const char* key : kAdSettingKeys) r.adSettingsStored += store->HasKey(key);
  r.userConsent = store->GetString("UserConsent", "<none>");
  return r;
}

TEST(WebRunTest, TheSampleServerGivesElevenAdSettingsAndEveryFaultNone) {
  struct Case {
    Fault fault;
    int stored;
  };
  // No fault may leave a partial set: even a cut-off or oversized reply must store 0, not the
  // settings read so far.
  const Case cases[] = {{Fault::None, 11},    {Fault::Refuse, 0},   {Fault::NotFound, 0},
                        {Fault::Error, 0},    {Fault::Truncate, 0}, {Fault::Stall, 0},
                        {Fault::Oversize, 0}, {Fault::Malformed, 0}};
  for (const Case& c : cases) {
    const std::string name(curbside::sample::FaultName(c.fault));
    SCOPED_TRACE(name);
    auto server = curbside::testing::StartSampleServer(c.fault);
    ASSERT_TRUE(server);
    const WebRun r = RunAgainst(server->origin(), "", "fault-" + name);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.adSettingsStored, c.stored);
    EXPECT_NE(r.out.find("\"exit_code\":0"), std::string::npos) << "the run reaches its end";
  }
}

TEST(WebRunTest, ARedirectToAnotherLoopbackHostIsRefusedForEveryKindOfDocument) {
  // Behind --web-base every hop stays on the base: a second loopback host
  // stands for the rest of the world and must never be asked.
  curbside::sample::SampleServer other(curbside::testing::SampleWebDir());
  std::string error;
  ASSERT_TRUE(other.Start(0, Fault::None, error, "127.0.0.2")) << error;
  struct Kind {
    const char* name;
    const char* prefix;  // the documents of this kind on the server
  };
  const Kind kinds[] = {{"ad settings", "/ads/"},
                        {"geolocation", "/geo/"},
                        {"catalogue", "/moregames/MoreGames.xml"},
                        {"images", "/moregames/icons/"}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    auto server = curbside::testing::StartSampleServer();
    ASSERT_TRUE(server);
    server->SetFault(Fault::Redirect, k.prefix);
    // The same redirect on the base itself is followed: the run does ask
    // for this kind of document.
    // Past the first start's intro, which the consent question waits for.
    constexpr int kPastTheIntro = 2400;
    const WebRun followed =
        RunAgainst(server->origin(), "", std::string("own-") + k.prefix[1], kPastTheIntro);
    EXPECT_GT(server->redirectedCount(), 0);
    EXPECT_EQ(followed.adSettingsStored, 11);
    EXPECT_NE(followed.out.find(R"("name":"AgePopUp")"), std::string::npos);

    server->SetRedirectOrigin(other.origin());
    const WebRun refused =
        RunAgainst(server->origin(), "", std::string("other-") + k.prefix[1], kPastTheIntro);
    EXPECT_EQ(refused.exitCode, 0);
    EXPECT_EQ(other.requestCount(), 0) << "the second host was asked";
    const bool ads = std::string(k.prefix) == "/ads/";
    const bool geo = std::string(k.prefix) == "/geo/";
    EXPECT_EQ(refused.adSettingsStored, ads ? 0 : 11);
    EXPECT_EQ(refused.out.find(R"("name":"AgePopUp")") == std::string::npos, geo)
        << "the consent question comes from the geolocation answer alone";
  }
}

TEST(WebRunTest, OfflineByTheFlagOrTheStoredSettingAsksNothing) {
  auto server = curbside::testing::StartSampleServer();
  ASSERT_TRUE(server);
  const WebRun flag = RunAgainst(server->origin(), "--offline", "offline-flag");
  EXPECT_EQ(flag.exitCode, 0);
  EXPECT_EQ(server->requestCount(), 0);
  EXPECT_EQ(flag.adSettingsStored, 0);

  // The stored setting, as a player or a packager leaves it.
  const auto dir = std::filesystem::path(CURBSIDE_TEST_BINARY_DIR) / "web-run-test" / "offline-set";
  std::filesystem::remove_all(dir);
  { cs::PrefStore::Open(dir / "prefs.db")->SetInt("Offline", 1); }
  const WebRun stored = RunAgainst(server->origin(), "", "offline-set", 600, false);
  EXPECT_EQ(stored.exitCode, 0);
  EXPECT_EQ(server->requestCount(), 0);
  EXPECT_EQ(stored.adSettingsStored, 0);

  const WebRun online = RunAgainst(server->origin(), "", "online");
  EXPECT_GT(server->requestCount(), 0);
  EXPECT_EQ(online.adSettingsStored, 11);
}

TEST(WebRunTest, AGermanPlayerIsAskedAndAnAdultsConsentIsStored) {
  auto server = curbside::testing::StartSampleServer();
  ASSERT_TRUE(server);
  // The first start plays the 31 s intro first; the prompts follow its end.
  constexpr int kPastTheIntro = 2400;
  const WebRun asked = RunAgainst(server->origin(), "", "asked", kPastTheIntro);
  const auto introEnd = asked.out.find(R"("step":"finished")");
  const auto ageAsked = asked.out.find(R"("name":"AgePopUp")");
  ASSERT_NE(introEnd, std::string::npos) << asked.out.substr(0, 2000);
  ASSERT_NE(ageAsked, std::string::npos);
  EXPECT_LT(introEnd, ageAsked) << "no prompt over the intro";
  EXPECT_EQ(asked.out.find(R"("name":"Consent")"), std::string::npos);
  EXPECT_EQ(asked.userConsent, "<none>");

  const WebRun answered =
      RunAgainst(server->origin(), "--answer AgePopUp=no,Consent=yes", "adult", kPastTheIntro);
  EXPECT_EQ(answered.exitCode, 0);
  const auto age = answered.out.find(R"("name":"AgePopUp")");
  const auto consent = answered.out.find(R"("dialog_opened","frame":)", age + 1);
  ASSERT_NE(age, std::string::npos) << answered.out;
  ASSERT_NE(consent, std::string::npos) << answered.out;
  EXPECT_NE(answered.out.find(R"("name":"Consent","button":"positive")"), std::string::npos);
  EXPECT_EQ(answered.userConsent, "True");
}

}  // namespace
