// Consent, IP permission and rating: the geolocation lookup against a real
// server on 127.0.0.1, the dialogs on the ad manager's canvas, their buttons
// and the stored answers, and the consent reaching the ad requests.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "core/PrefKeys.h"
#include "platform/ads/Analytics.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/DialogBoxTemplate.h"
#include "services/AdsFixture.h"
#include "services/ConsentCountries.h"
#include "services/DialogBox.h"
#include "support/WebFixture.h"

namespace curbside {
namespace {

using namespace std::string_literals;

// Each test starts an ad manager with its dialogs, answers them through their buttons and reads
// the outcome from the preferences, the recorded events and the ad requests. StartWithGeolocation
// goes through the whole startup path: the lookup asks a local server for the country, a listed
// country opens the age question, and the permission prompt follows once consent is settled.
// StartOffline switches that path off, so that a test can open dialogs by hand. Opened gives the
// history of dialogs, while OpenDialog finds one only while it is up.
class ConsentDialogTest : public testing::AdsFixture {
 protected:
  ConsentDialogTest() {
    // A folder of this run's own: runs of the suite side by side never share it.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "curbside-consent-XXXXXX").string();
    // mkdtemp writes the final name over the X's in the buffer, so it needs a string it may
    // change, and returns null on failure. The failure is thrown because a constructor cannot use
    // ASSERT, which returns from its function.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    std::filesystem::create_directories(folder_ / "geo");
  }
  ~ConsentDialogTest() override { std::filesystem::remove_all(folder_); }

  // Serves `reply` as the geolocation answer (with `fault`), starts the ad
  // manager with its dialogs and runs until the consent check is done.
  // With `held`, the prompts are held (as over the splash and the intro):
  // it runs a fifth of a second of real time for the lookup and returns.
  void StartWithGeolocation(const std::string& reply, sample::Fault fault = sample::Fault::None,
                            bool held = false) {
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the server can read it.
    std::ofstream(folder_ / "geo" / "country.json") << reply;
    server_ = testing::StartSampleServer(sample::Fault::None, folder_);
    ASSERT_TRUE(server_);
    server_->SetFault(fault);
    // Must be set before the manager's first frame, so that its lookup goes to the local server.
    cs::WebRequests::Of(engine).SetBase(server_->origin());
    net = &cs::SimulatedAdNetwork::Install(engine, settings);
    ads = AdsManager::CreateIn(activeScene());
    // The flag and the dialogs are put in place before a frame runs, since the startup prompts
    // begin with the manager's frames.
    ads->holdPrompts = held;
    DialogBoxTemplate::AttachTo(*ads);
    if (held) {
      // 400 sleeps of 0.5 ms give the server at least 0.2 s of real time, because simulated frames
      // alone would not wait for its reply.
      for (int i = 0; i < 400; ++i) {
        Step(kFrame);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
      return;
    }
    StepUntil([&] { return ads->consentCheckDone(); });
    // The check may finish in the frame before its dialog appears; two more frames let the prompt
    // open.
    StepFrames(2);
  }
  // Steps frames (a millisecond of real time apart, for the server's
  // replies) until `done`; the bound only guards against a hang.
  void StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 20000 && !done(); ++i) {
      Step(kFrame);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Reports a loop that ran out of frames. A failed ASSERT in a helper leaves only the helper,
    // and the test that called it goes on.
    ASSERT_TRUE(done());
  }
  // Starts the ad manager with its dialogs and no geolocation reply.
  void StartOffline() {
    net = &cs::SimulatedAdNetwork::Install(engine, settings);
    ads = AdsManager::CreateIn(activeScene());
    // Set before the first frame, so that no lookup or prompt starts by itself and the tests
    // decide which dialog opens.
    ads->runStartupPrompts = false;
    DialogBoxTemplate::AttachTo(*ads);
    StepFrames(1);
  }
  // Names come in the order of opening and stay in the list after a dialog closes, so a size of 2
  // means two openings and not two dialogs on screen.
  std::vector<std::string> Opened() const {
    std::vector<std::string> names;
    for (auto& e : events().recorded())
      if (e.type == "dialog_opened") names.push_back(std::get<std::string>(*e.Get("name")));
    return names;
  }
  // Fails if the dialog is not up. The frame after the press lets the dialog close, so that a
  // later OpenDialog no longer finds it.
  void Press(const std::string& dialog, bool positive) {
    DialogBox* d = ads->OpenDialog(dialog);
    ASSERT_NE(d, nullptr) << dialog << " is not open";
    (positive ? d->positiveButton : d->negativeButton)->Press();
    StepFrames(1);
  }
  // The fallback text tells a key that was never stored from one that holds "false".
  std::string Pref(std::string_view key) { return prefs().GetString(key, "<none>"); }

  std::filesystem::path folder_;
  // Stays null in tests that only use StartOffline.
  std::unique_ptr<sample::SampleServer> server_;
};

TEST_F(ConsentDialogTest, TheCountryCodeComesFromTheJsonMemberOnly) {
  struct Case {
    const char* reply;
    bool asks;
  };
  // A code counts only as a string of exactly two letters in the member of that name. Greece is
  // accepted both as GR and as EL. US is a well-formed code that is not in the list, whereas DEU,
  // D1 and the number 49 are no codes at all.
  const Case cases[] = {
      {R"({"countryCode":"DE"})", true},
      {R"({ "status" : "success", "query": "1.2.3.4",  "countryCode" : "GR" })", true},
      {R"({"countryCode":"GB"})", true},
      {R"({"countryCode":"EL"})", true},
      {R"({"countryCode":"de"})", true},  // upper-cased
      {R"({"countryCode":"US"})", false},
      {R"({"country":"Germany","region":"BE"})", false},
      {R"({"countryCode":"DEU"})", false},
      {R"({"countryCode":"D1"})", false},
      {R"({"countryCode":49})", false},
      {R"(countryCode":"DE" but not JSON)", false},
      {R"(["countryCode","DE"])", false},
  };
  for (const Case& c : cases) {
    const auto code = ConsentCountries::ReadCountryCode(c.reply);
    // has_value comes first, so an empty result is not dereferenced. A reply leads to a question
    // only if it gives a code and the code is listed.
    EXPECT_EQ(code.has_value() && ConsentCountries::Contains(*code), c.asks) << c.reply;
  }
  // And end to end, through the server, for the ones a server shapes.
  StartWithGeolocation(R"({ "status":"success", "countryCode" : "de" })");
  // The server sent the code in lower case; the manager keeps it in upper case.
  EXPECT_EQ(ads->countryCode, "DE");
  EXPECT_EQ(Opened(), std::vector<std::string>{"AgePopUp"});
}

TEST_F(ConsentDialogTest, AFailedLookupAsksNothingAndStoresNothing) {
  for (auto fault : {sample::Fault::NotFound, sample::Fault::Error, sample::Fault::Malformed,
                     sample::Fault::Oversize}) {
    SCOPED_TRACE(std::string(sample::FaultName(fault)));
    StartWithGeolocation(R"({"countryCode":"DE"})", fault);
    EXPECT_TRUE(ads->countryCode.empty());
    EXPECT_TRUE(Opened().empty());
    // The preferences are not cleared between rounds, so a value stored by one fault would also
    // show up in the rounds after it.
    EXPECT_EQ(Pref(prefkeys::kConsentReceived), "<none>");
    // The old manager has to be gone before the next round, because a second one destroys itself
    // while the first is alive.
    Destroy(&ads->gameObject());
    StepFrames(1);
    // Opened reads the recorded events, so each round starts from an empty record.
    events().ClearRecorded();
    server_.reset();
  }
}

TEST_F(ConsentDialogTest, UnderSixteenStoresNoConsentThenThePermissionPromptFollows) {
  StartWithGeolocation(R"({"countryCode":"DE"})");
  ASSERT_EQ(Opened(), std::vector<std::string>{"AgePopUp"});
  // How many frames the lookup takes depends on the server, so the request sequence may not have
  // reached its first interstitial yet. A missing request is therefore accepted, but a
  // personalised one is not.
  EXPECT_TRUE(ads->interstitialRequest == nullptr || ads->interstitialRequest->nonPersonalized);
  Press("AgePopUp", true);  // "Yes": under 16
  // The two keys answer different questions: this one holds the consent itself, the next only that
  // the matter is settled. Their spelling differs too, "False" with a capital and "true" without,
  // and the comparison is exact.
  EXPECT_EQ(Pref(prefkeys::kUserConsent), "False");
  EXPECT_EQ(Pref(prefkeys::kConsentReceived), "true");
  StepFrames(2);
  EXPECT_EQ(Opened(), (std::vector<std::string>{"AgePopUp", "IPPermission"}))
      << "consent settled: the IP-permission prompt comes next";
  ads->StartConsent();
  EXPECT_EQ(Opened().size(), 2u) << "a stored answer asks no more";
}

TEST_F(ConsentDialogTest, HeldPromptsWaitAndOpenOneAfterAnotherOnceLetGo) {
  StartWithGeolocation(R"({"countryCode":"DE"})", sample::Fault::None, /*held=*/true);
  EXPECT_TRUE(Opened().empty()) << "nothing over the splash or the intro";
  EXPECT_EQ(ads->countryCode, "DE") << "the lookup went out all the same";
  EXPECT_FALSE(ads->startupPromptsDone());
  // Letting go is enough: the manager notices the flag in its next frames and opens the age
  // question from the country it already has.
  ads->holdPrompts = false;
  StepFrames(2);
  ASSERT_EQ(Opened(), std::vector<std::string>{"AgePopUp"});
  // The second prompt waits for this answer; the two are not opened together.
  Press("AgePopUp", true);
  StepFrames(2);
  EXPECT_EQ(Opened(), (std::vector<std::string>{"AgePopUp", "IPPermission"}));
  EXPECT_FALSE(ads->startupPromptsDone()) << "the permission prompt is still up";
  Press("IPPermission", true);
  StepFrames(2);
  EXPECT_TRUE(ads->startupPromptsDone());
  EXPECT_TRUE(ads->otherDialogShownThisRun());
}

// "No" to the IP permission is kept and obeyed: collection stops at once,
// the prompt does not come back, and the next start collects nothing.
TEST_F(ConsentDialogTest, NoToTheIpPermissionTurnsAnalyticsOffAndIsNotAskedAgain) {
  StartWithGeolocation(R"({"countryCode":"DE"})");
  Press("AgePopUp", true);
  StepFrames(2);
  auto& analytics = cs::Analytics::Of(engine);
  ASSERT_TRUE(analytics.collectionEnabled());
  // The press alone must stop collection, with no restart in between.
  Press("IPPermission", false);
  EXPECT_EQ(Pref(prefkeys::kIpPermission), "false");
  EXPECT_FALSE(analytics.collectionEnabled());
  ads->ShowIPPermissionPopUp();
  EXPECT_EQ(ads->OpenDialog("IPPermission"), nullptr) << "either answer is kept";
  // The age question and the first permission prompt; the repeated request added no opening.
  EXPECT_EQ(Opened().size(), 2u);

  // The next start: a manager that finds the answer stored.
  Destroy(&ads->gameObject());
  StepFrames(1);
  StartOffline();
  // A manager normally switches collection on when it starts, so this shows that the stored
  // refusal holds it back.
  EXPECT_FALSE(analytics.collectionEnabled());
}

TEST_F(ConsentDialogTest, AnAdultGetsTheConsentQuestionAndTheAnswerReachesTheAdRequests) {
  StartWithGeolocation(R"({"countryCode":"DE"})");
  FinishSequence();  // interstitial and rewarded requests exist, not personalised
  ASSERT_TRUE(ads->interstitialRequest);
  EXPECT_TRUE(ads->interstitialRequest->nonPersonalized);
  // The negative button answers "not under 16", which leads on to the consent question instead of
  // storing a refusal.
  Press("AgePopUp", false);  // "No": not under 16
  EXPECT_EQ(Pref(prefkeys::kConsentReceived), "<none>") << "nothing stored before the answer";
  DialogBox* consent = ads->OpenDialog("Consent");
  ASSERT_NE(consent, nullptr);
  EXPECT_FALSE(consent->headingText->text.empty());
  EXPECT_FALSE(consent->instructionText->text.empty());
  Press("Consent", true);
  EXPECT_EQ(Pref(prefkeys::kUserConsent), "True");
  EXPECT_EQ(Pref(prefkeys::kConsentReceived), "true");
  EXPECT_TRUE(ads->PersonalisedAds());
  EXPECT_FALSE(ads->interstitialRequest->nonPersonalized) << "reloads use the new answer";
  EXPECT_FALSE(ads->rewardedRequest->nonPersonalized);

  Press("IPPermission", false);
  EXPECT_EQ(Pref(prefkeys::kIpPermission), "false");
  EXPECT_EQ(Pref(prefkeys::kPermissionGranted), "false") << "the answer given";
  // Consent can also be changed without a dialog, and the existing requests must follow in this
  // direction too.
  ads->SetConsent(false);
  EXPECT_FALSE(ads->PersonalisedAds());
  EXPECT_TRUE(ads->interstitialRequest->nonPersonalized);
}

TEST_F(ConsentDialogTest, AConsentAnswerReachesTheBannersAndTheLoadedFullScreenAds) {
  StartWithGeolocation(R"({"countryCode":"DE"})");
  FinishSequence();  // every banner and full-screen ad loaded, not personalised
  ASSERT_TRUE(ads->bannerRequestBottom && ads->bannerRequestTop && ads->bannerRequestRect);
  ASSERT_TRUE(ads->onHomeInterstitial && ads->onHomeInterstitial->IsLoaded());
  ASSERT_TRUE(ads->rewardBasedVideo && ads->rewardBasedVideo->IsLoaded());
  Press("AgePopUp", false);
  Press("Consent", true);
  // The last load of each unit carries a request with the answer.
  auto lastLoad = [&](const std::string& unit) {
    int serial = 0;
    for (const auto& c : net->calls())
      if (c.op == "load" && c.unitId == unit) serial = c.request;
    return serial;
  };
  const std::pair<cs::BannerView*, cs::AdRequestPtr> banners[] = {
      {ads->bannerViewBottom.get(), ads->bannerRequestBottom},
      {ads->bannerViewTop.get(), ads->bannerRequestTop},
      {ads->bannerViewRect.get(), ads->bannerRequestRect}};
  // For banners it is enough that some load used the current request; unlike the full-screen ads,
  // it need not be the newest one.
  auto loaded = [&](const std::string& unit, int serial) {
    for (const auto& c : net->calls())
      if (c.op == "load" && c.unitId == unit && c.request == serial) return true;
    return false;
  };
  for (const auto& [view, request] : banners) {
    SCOPED_TRACE(view->unitId());
    EXPECT_FALSE(request->nonPersonalized);
    EXPECT_TRUE(loaded(view->unitId(), request->serial)) << "the banner loads again";
  }
  for (auto* h : {&ads->onHomeInterstitial, &ads->onNextInterstitial, &ads->onExitInterstitial}) {
    SCOPED_TRACE((*h)->unitId());
    // The ads loaded before the answer came from a request without consent, so each must be loaded
    // again with the current one.
    EXPECT_EQ(lastLoad((*h)->unitId()), ads->interstitialRequest->serial);
  }
  EXPECT_FALSE(ads->interstitialRequest->nonPersonalized);
  EXPECT_EQ(lastLoad(ads->rewardBasedVideo->unitId()), ads->rewardedRequest->serial);
  EXPECT_FALSE(ads->rewardedRequest->nonPersonalized);
  // Twice the half-second load time, so the reloads have settled.
  StepSeconds(1.0);
  EXPECT_TRUE(ads->onHomeInterstitial->IsLoaded()) << "the reloaded ads are ready again";
  EXPECT_TRUE(ads->rewardBasedVideo->IsLoaded());
}

TEST_F(ConsentDialogTest, OneLiveDialogPerNameAndAskConsentAsksEvenWhenStored) {
  StartOffline();
  // StartConsent would stay silent with this stored; AskConsent is the direct way in and asks
  // regardless.
  prefs().SetString(prefkeys::kConsentReceived, "true");
  ads->AskConsent();
  // The first dialog is still open, so the repeated call opens no second one of that name.
  ads->AskConsent();
  ads->ShowIPPermissionPopUp();
  ads->ShowIPPermissionPopUp();
  StepFrames(1);
  EXPECT_EQ(Opened(), (std::vector<std::string>{"AgePopUp", "IPPermission"}));
  EXPECT_EQ(ads->GetCanvas()->transform().childCount(), 2u);
  Press("AgePopUp", true);
  ads->AskConsent();  // the first one has closed: a new one may open
  // The list keeps closed dialogs: the first age question, the permission prompt and the new age
  // question.
  EXPECT_EQ(Opened().size(), 3u);
}

TEST_F(ConsentDialogTest, PermissionAndRatingAnswers) {
  StartOffline();
  ads->ShowIPPermissionPopUp();
  Press("IPPermission", true);
  EXPECT_EQ(Pref(prefkeys::kIpPermission), "true");
  EXPECT_EQ(Pref(prefkeys::kPermissionGranted), "true");
  ads->ShowIPPermissionPopUp();
  EXPECT_EQ(ads->OpenDialog("IPPermission"), nullptr) << "an answer suppresses it";

  ads->ShowRateUsPopUp();
  // Declining opens no page and does not count as an answer, so the next request may show the
  // prompt again.
  Press("RateUsPopUp", false);
  EXPECT_TRUE(application().openedUrls().empty());
  ads->ShowRateUsPopUp();
  Press("RateUsPopUp", true);
  ASSERT_EQ(application().openedUrls().size(), 1u);
  EXPECT_EQ(application().openedUrls()[0],
            "https://play.google.com/store/apps/details?id=com.curbside.game");
  EXPECT_EQ(Pref(prefkeys::kRateUsClicked), "true");
  // Now that the click is stored the prompt stays away for good, unlike after the refusal above.
  ads->ShowRateUsPopUp();
  EXPECT_EQ(ads->OpenDialog("RateUsPopUp"), nullptr);
}

TEST_F(ConsentDialogTest, ShowPopUpPicksTheVariantByItsTexts) {
  StartOffline();
  struct Case {
    const char* name;
    const char* negative;
    const char* body;
    bool bodyShown, negativeShown;
  };
  // An empty text hides its element. In HeadingOnly the negative text is "No", yet the button
  // stays hidden, because an empty body takes the negative button away as well.
  const Case cases[] = {
      {"OneButton", "", "Body", true, false},
      {"HeadingOnly", "No", "", false, false},
      {"HeadingOnlyNoNegative", "", "", false, false},
      {"TwoButtons", "No", "Body", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ads->ShowPopUp(c.name, "Heading", "OK", c.negative, c.body);
    DialogBox* d = ads->OpenDialog(c.name);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->gameObject().name, c.name);
    EXPECT_EQ(d->headingText->text, "Heading");
    EXPECT_EQ(d->instructionText->gameObject().activeSelf(), c.bodyShown);
    EXPECT_EQ(d->negativeButton->gameObject().activeSelf(), c.negativeShown);
    auto* pos = d->positiveButton->gameObject().GetComponent<cs::RectTransform>();
    // The positive button stands at x 150 to make room for the negative one, and at x 0 when it is
    // alone.
    EXPECT_FLOAT_EQ(pos->anchoredPosition().x, c.negativeShown ? 150.0f : 0.0f);
    EXPECT_FALSE(d->bottomLineText->gameObject().activeSelf() && c.negativeShown);
    // Presses the negative button where it is shown and the positive one otherwise, so both ways
    // of closing are covered.
    Press(c.name, !c.negativeShown);  // any other name: closes, no effect
    EXPECT_EQ(ads->OpenDialog(c.name), nullptr);
  }
  EXPECT_EQ(Pref(prefkeys::kConsentReceived), "<none>");
}

TEST_F(ConsentDialogTest, AnAutoDestroyDialogGoesAfterTwoSecondsUnanswered) {
  StartOffline();
  ads->DialogBox = DialogBoxTemplate::Prefab();
  // The original builder is copied out before the member is replaced; a wrapper calling the member
  // itself would recurse without end.
  auto build = ads->DialogBox.build;
  ads->DialogBox.build = [build](cs::GameObject& root) {
    // Runs first, because the DialogBox component looked up on the next line is added by the
    // original builder.
    build(root);
    root.GetComponent<DialogBox>()->autoDestroy = true;
  };
  ads->AskConsent();
  // 1.9 s is just short of the two-second limit, and the 0.2 s below makes 2.1 s. Closing by
  // itself is no answer, so nothing may be stored.
  StepSeconds(1.9);
  EXPECT_NE(ads->OpenDialog("AgePopUp"), nullptr);
  StepSeconds(0.2);
  EXPECT_EQ(ads->OpenDialog("AgePopUp"), nullptr);
  EXPECT_EQ(Pref(prefkeys::kConsentReceived), "<none>");
}

TEST_F(ConsentDialogTest, AButtonStillClosesItsDialogWithoutTheAdManager) {
  StartOffline();
  ads->AskConsent();
  DialogBox* d = ads->OpenDialog("AgePopUp");
  ASSERT_NE(d, nullptr);
  // A checked reference turns false once the object is destroyed, whereas the plain pointer d
  // would be left dangling.
  cs::Ref<cs::GameObject> dialogObject = &d->gameObject();
  // Clears the shared instance reference, so the button finds no manager to pass the answer to.
  // The dialog must still close, and nothing is stored.
  AdsManager::Instance(engine).Reset();
  d->positiveButton->Press();
  StepFrames(1);
  EXPECT_FALSE(dialogObject);
  EXPECT_EQ(Pref(prefkeys::kConsentReceived), "<none>");
}

}  // namespace
}  // namespace curbside
