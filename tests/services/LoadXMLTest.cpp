// The remote ad settings: the document read as a whole or not at all, and
// the component against a real server on 127.0.0.1 and its faults.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/PrefKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "services/LoadXML.h"
#include "support/EngineFixture.h"
#include "support/WebFixture.h"

namespace curbside {
namespace {

// The keys a complete document must fill. The fixture seeds each one with "old", so Changed() can
// tell which were written. The full-screen gap is not listed because a document may lack it: with
// a valid gap ReadDocument stages twelve entries, not eleven.
const char* const kAllKeys[] = {"AdmobBannerID", "AdmobInterstitials",
                                "Heyzap",        "Vantor",
                                "Analytics",     "Banner",
                                "OnPlay",        "Pause",
                                "Home",          "Replay",
                                "Exit"};

// The parameter is the whole Heyzap element, tags included, so passing "" removes the element
// itself instead of leaving it empty. The missing-id case below depends on that.
std::string Ids(const std::string& heyzap = "<Heyzap>h</Heyzap>") {
  return "<AdID_Android><AdmobBanner>b</AdmobBanner><AdmobInterstitials>i</AdmobInterstitials>" +
         heyzap + "<Vantor>v</Vantor><Analytics>a</Analytics></AdID_Android>";
}
// The banner text goes in unescaped, which keeps its spaces but means it must be valid XML text.
// The gap test counts back from the closing AdSettings tag, so that tag must stay the last thing
// in the string.
std::string Settings(const std::string& banner) {
  return "<AdSettings><Banner>" + banner +
         "</Banner><OnPlay>p</OnPlay><Pause>s</Pause><Home>h</Home><Replay>r</Replay>"
         "<Exit>e</Exit></AdSettings>";
}

TEST(LoadXMLDocumentTest, AWholeDocumentStagesElevenKeysAndTheLastSectionWins) {
  std::string error;
  // Five ids and two sections of six values make seventeen elements, yet eleven entries are
  // expected, since the second section overwrites the first one's keys.
  auto staged = LoadXML::ReadDocument(
      "<AdsData>" + Ids() + Settings("first") + Settings("  second  ") + "</AdsData>", error);
  ASSERT_TRUE(staged) << error;
  EXPECT_EQ(staged->size(), 11u);
  for (const char* key : kAllKeys) EXPECT_EQ(staged->count(key), 1u) << key;
  EXPECT_EQ(staged->at("Banner"), "  second  ") << "the last wins, spaces kept";
  EXPECT_EQ(staged->at("Heyzap"), "h");
}

TEST(LoadXMLDocumentTest, AnAdSettingsGapInRangeIsStagedAndOneOutOfRangeIsLeftOut) {
  struct Case {
    const char* gap;
    const char* staged;  // null: left out
  };
  // The range includes both ends: 30 and 600 are staged, 5 and 601 are not. Space around the
  // number is trimmed, so " 45\n" is staged as "45". A fraction, a word or an empty element is
  // left out.
  const Case cases[] = {
      {"90", "90"},     {" 45\n", "45"},  {"30", "30"},      {"600", "600"}, {"5", nullptr},
      {"601", nullptr}, {"1.5", nullptr}, {"soon", nullptr}, {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    std::string settings = Settings("b");
    // Steps back over the 13 characters of the closing tag, so the gap becomes the last child of
    // the section.
    settings.insert(settings.size() - std::string("</AdSettings>").size(),
                    std::string("<FullScreenAdGap>") + c.gap + "</FullScreenAdGap>");
    std::string error;
    auto staged = LoadXML::ReadDocument("<AdsData>" + Ids() + settings + "</AdsData>", error);
    ASSERT_TRUE(staged) << error << ": a bad gap refuses nothing else";
    EXPECT_EQ(staged->size(), c.staged ? 12u : 11u);
    if (c.staged) {
      EXPECT_EQ(staged->at("FullScreenAdGap"), c.staged);
    }
  }
}

TEST(LoadXMLDocumentTest, AnythingShortOfAWholeValidDocumentStagesNothing) {
  const std::string longValue(LoadXML::kMaxValueBytes + 1, 'x');
  // The second document has a complete section before the short one and is still refused, so an
  // earlier good section does not make up for a later gap. The fifth is well-formed, but its
  // padding alone equals the size limit and the tags push it over.
  const std::string cases[] = {
      "<AdsData>" + Ids("") + Settings("b") + "</AdsData>",  // no Heyzap
      "<AdsData>" + Ids() + Settings("b") + "<AdSettings><Banner>x</Banner></AdSettings></AdsData>",
      "<AdsData>" + Ids() + Settings(longValue) + "</AdsData>",
      "<AdsData>" + Ids() + Settings("b"),  // not well-formed
      "<AdsData>" + Ids() + std::string(LoadXML::kMaxDocumentBytes, ' ') + "</AdsData>",
      "",
  };
  for (const std::string& doc : cases) {
    std::string error;
    EXPECT_FALSE(LoadXML::ReadDocument(doc, error)) << doc.substr(0, 120);
    EXPECT_FALSE(error.empty());
  }
  // A foreign root is not an error: the result is set but holds no entries, unlike the refusals
  // above.
  std::string error;
  auto other = LoadXML::ReadDocument("<Other>" + Ids() + "</Other>", error);
  ASSERT_TRUE(other);
  EXPECT_TRUE(other->empty()) << "another root selects nothing";
}

class LoadXMLTest : public testing::EngineFixture {
 protected:
  LoadXMLTest() : store_(cs::PrefStore::OpenInMemory()) {
    prefs().Install(store_.get());
    for (const char* key : kAllKeys) prefs().SetString(key, "old");
  }
  // The destructor body runs before store_ is destroyed, so the preferences let go of the store
  // while it still exists.
  ~LoadXMLTest() override { prefs().Install(nullptr); }

  // Runs a LoadXML against the server until its object has gone.
  void RunLoader(const std::string& origin) {
    cs::WebRequests::Of(engine).SetBase(origin);
    cs::Ref<cs::GameObject> loader = activeScene().CreateGameObject("LoadXML");
    loader->AddComponent<LoadXML>();
    // The Ref turns false once the object is destroyed, which ends the loop. Stepping advances
    // engine time only; the sleep gives the real server time to answer. The bound allows at least
    // 10 s of sleeping before the test gives up.
    for (int i = 0; i < 20000 && loader; ++i) {
      Step(kFrame);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    EXPECT_FALSE(loader) << "the loader removes itself when done";
  }
  // A key that has gone missing counts as changed too, because its "" default differs from "old".
  int Changed() {
    int n = 0;
    for (const char* key : kAllKeys) n += prefs().GetString(key, "") != "old";
    return n;
  }

 private:
  std::unique_ptr<cs::PrefStore> store_;
};

TEST_F(LoadXMLTest, TheSampleDocumentStoresElevenKeys) {
  auto server = testing::StartSampleServer();
  ASSERT_TRUE(server);
  RunLoader(server->origin());
  EXPECT_EQ(Changed(), 11);
  EXPECT_EQ(prefs().GetString(prefkeys::kAdHome, ""), "false");
}

TEST_F(LoadXMLTest, EveryFaultOfTheServerStoresNothing) {
  // The preferences are seeded once for the whole test, not per fault, so a value written under
  // one fault would still be counted under the later ones.
  for (auto fault : {sample::Fault::Refuse, sample::Fault::NotFound, sample::Fault::Error,
                     sample::Fault::Truncate, sample::Fault::Oversize, sample::Fault::Malformed}) {
    SCOPED_TRACE(std::string(sample::FaultName(fault)));
    auto server = testing::StartSampleServer(fault);
    ASSERT_TRUE(server);
    RunLoader(server->origin());
    EXPECT_EQ(Changed(), 0);
  }
}

TEST_F(LoadXMLTest, TheLoaderOutlivesTheSceneThatMadeIt) {
  auto server = testing::StartSampleServer(sample::Fault::Stall);
  ASSERT_TRUE(server);
  cs::WebRequests::Of(engine).SetBase(server->origin());
  activeScene().CreateGameObject("LoadXML")->AddComponent<LoadXML>();
  // The component is created in the active scene and found in the persistent one after two frames,
  // while its request is still stalled.
  StepFrames(2);
  EXPECT_NE(persistentScene().FindObjectOfType<LoadXML>(), nullptr);
  server->SetFault(sample::Fault::None);  // the stalled reply never comes
  EXPECT_EQ(Changed(), 0);
}

}  // namespace
}  // namespace curbside
