// The more-games catalogue against a real server on 127.0.0.1: a catalogue
// with a malformed entry, an icon that 404s and a picture over the cap;
// empty and failing catalogues; the own-game pick; the link rules.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/engine/Application.h"
#include "support/PngWriter.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "promo/MoreGameData.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"
#include "support/WebFixture.h"

namespace curbside {
namespace {

namespace fs = std::filesystem;

// Four bytes per pixel, rows w * 4 bytes apart. One flat colour compresses to very little, while
// random bytes hardly compress: 800 x 800 x 4 is 2560000 bytes, which stays above 1 MiB (1048576)
// even as a PNG. The fixed seed gives the same picture on each run.
void WritePng(const fs::path& path, int w, int h, bool noise) {
  std::vector<unsigned char> rgba(static_cast<std::size_t>(w * h * 4), 200);
  std::mt19937 rng(7);
  if (noise)
    for (auto& b : rgba) b = static_cast<unsigned char>(rng());
  stbi_write_png(path.string().c_str(), w, h, 4, rgba.data(), w * 4);
}

// Without an icon the whole GameIcon element is left out, which is what makes an entry malformed
// here; an element with a dead address is a different case.
std::string Entry(const std::string& name, const std::string& icon, const std::string& shot,
                  const std::string& link, const std::string& rating, bool withIcon = true) {
  return "<Game><GameName>" + name + "</GameName>" +
         (withIcon ? "<GameIcon>" + icon + "</GameIcon>" : "") + "<GameScreenshot>" + shot +
         "</GameScreenshot><PlayStoreLink>" + link + "</PlayStoreLink><GameRatting>" + rating +
         "</GameRatting></Game>";
}

class MoreGameDataTest : public testing::EngineFixture {
 protected:
  MoreGameDataTest() : folder_("curbside-moregames"), dir_(folder_.path()) {
    fs::create_directories(dir_ / "i");
    WritePng(dir_ / "i" / "a.png", 64, 64, false);
    WritePng(dir_ / "i" / "c.png", 64, 64, false);
    WritePng(dir_ / "i" / "big.png", 800, 800, true);  // over the 1 MiB picture cap
  }

  // Writes the catalogue, starts a server on the folder, and only then sets the fault, naming the
  // catalogue's path with it. The base moves the made-up catalogue address used in Run to this
  // server, so this has to be called before Run.
  void ServeCatalogue(const std::string& games, sample::Fault fault = sample::Fault::None) {
    std::ofstream(dir_ / "MoreGames.xml") << "<MoreGames><Android><AccountName>Acc</AccountName>"
                                          << games << "</Android></MoreGames>";
    server_ = testing::StartSampleServer(sample::Fault::None, dir_);
    ASSERT_TRUE(server_);
    server_->SetFault(fault, fault == sample::Fault::None ? "" : "/MoreGames.xml");
    cs::WebRequests::Of(engine).SetBase(server_->origin());
  }
  std::string At(const std::string& path) { return server_->origin() + path; }
  // The service, run until `done` (or the catalogue attempt and downloads settle).
  MoreGameData* Run(const std::function<bool(MoreGameData&)>& done, int frames = 400) {
    cs::GameObject* go = activeScene().CreateGameObject("MoreGameData");
    auto* data = go->AddComponent<MoreGameData>();
    // Set before the first step. "Built" stands for the list the game ships with, which a failed
    // catalogue has to leave in place.
    data->URL = "https://catalogue.example/MoreGames.xml";
    data->GameName = {"Built"};
    for (int i = 0; i < frames && !done(*data); ++i) {
      Step(kFrame);
      // The downloads come from a real server, which needs real time between the frames.
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return data;
  }

  testing::TempFolder folder_;

  fs::path dir_;
  std::unique_ptr<sample::SampleServer> server_;
};

TEST_F(MoreGameDataTest, AMalformedEntryIsSkippedAFailedIconIsNeverPickedAndBigPicturesStayOut) {
  const std::string link = "https://play.google.com/store/apps/details?id=com.other.";
  // Broken is dropped, so the rest close up to A = 0, B = 1, C = 2. B's icon does not exist, and C
  // has the oversized picture and a rating beyond the scale.
  ServeCatalogue(Entry("A", "/i/a.png", "/i/a.png", link + "a", "4.5") +
                 Entry("Broken", "", "/i/a.png", link + "x", "3", /*withIcon=*/false) +
                 Entry("B", "/i/missing.png", "/i/a.png", link + "b", "4") +
                 Entry("C", "/i/c.png", "/i/big.png", link + "c", "9"));
  // Links are relative to nothing: make them the server's own origin.
  std::string xml;
  {
    std::ifstream in(dir_ / "MoreGames.xml");
    std::stringstream s;
    s << in.rdbuf();
    xml = s.str();
  }
  // The server's port is known only once it runs, so the addresses are completed afterwards,
  // before Run asks for the catalogue. Each ">/i/" gets the origin after its ">", and moving on by
  // the origin's length passes the inserted text.
  for (std::size_t at = 0; (at = xml.find(">/i/", at)) != std::string::npos;)
    xml.replace(at, 1, ">" + server_->origin()), at += server_->origin().size();
  std::ofstream(dir_ / "MoreGames.xml") << xml;

  // The length is tested first, so the lists are indexed only once the three entries are there.
  // B's icon is left out of the condition because it never arrives.
  MoreGameData* data = Run([](MoreGameData& d) {
    return d.ElementLength == 3 && d.Icons[0] && d.Icons[2] && d.ScreenShots_Saved[0];
  });
  ASSERT_EQ(data->ElementLength, 3) << "the malformed entry is skipped, the others load";
  EXPECT_EQ(data->GameName, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(data->AccountTitle, "Acc");
  // More frames, so that an empty icon at 1 is not merely one that is late.
  StepFrames(60);
  EXPECT_TRUE(data->Icons[0]);
  EXPECT_FALSE(data->Icons[1]) << "a 404 icon leaves its entry empty";
  EXPECT_TRUE(data->IsReady());
  std::set<int> picks;
  // The set has to hold both 0 and 2 after 40 picks, so the pick must vary and must also pass over
  // 1 each time.
  for (int i = 0; i < 40; ++i) {
    data->SetGameIndex();
    picks.insert(data->gameIndex);
  }
  EXPECT_EQ(picks, (std::set<int>{0, 2})) << "only games with icons";
  for (int i = 0; i < 200 && !data->ScreenShots_Saved[0]; ++i) {
    Step(kFrame);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  StepFrames(60);
  EXPECT_TRUE(data->ScreenShots_Saved[0]);
  EXPECT_FALSE(data->ScreenShots_Saved[2]) << "a picture over the cap is not kept";
  // The card is made for the game at gameIndex, so setting it by hand selects C without waiting
  // for a pick.
  data->gameIndex = 2;
  const MoreGamesCard card = data->LoadingData();
  EXPECT_EQ(card.title, "C");
  EXPECT_FALSE(card.splash) << "no picture: the card shows its placeholder";
  // The rate is a share of five stars: 9 is clamped to 5, and 5 / 5 is 1.
  EXPECT_FLOAT_EQ(card.rateValue, 1.0f) << "a rating of 9 is clamped to 5";
}

TEST_F(MoreGameDataTest, AFailedOrEmptyCatalogueReplacesNothing) {
  struct Case {
    const char* what;
    std::string games;
    sample::Fault fault;
  };
  // Four ways to end up with no usable game: a server error, a catalogue without entries, a
  // damaged one, and an entry whose icon is on ftp and whose picture is on plain http away from
  // the base.
  const Case cases[] = {
      {"500", Entry("A", "https://x/a.png", "https://x/a.png", "https://x", "4"),
       sample::Fault::Error},
      {"no games", "", sample::Fault::None},
      {"malformed", Entry("A", "https://x/a.png", "https://x/a.png", "https://x", "4"),
       sample::Fault::Malformed},
      {"only bad links", Entry("A", "ftp://x/a.png", "http://elsewhere/a.png", "https://x", "4"),
       sample::Fault::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServeCatalogue(c.games, c.fault);
    // Taken before the service exists, so a higher count means that the catalogue was asked for;
    // the 30 frames that follow let the reply be handled.
    const int before = server_->requestCount();
    MoreGameData* data = Run([&](MoreGameData&) { return server_->requestCount() > before; });
    StepFrames(30);
    EXPECT_EQ(data->GameName, std::vector<std::string>{"Built"});
    EXPECT_FALSE(data->IsReady());
    // The service goes before its server, with one frame to carry out the destruction, so that it
    // does not run on into the next case.
    Destroy(&data->gameObject());
    StepFrames(1);
    server_.reset();
  }
}

TEST_F(MoreGameDataTest, TheOwnGameIsNeverPickedAndStoreLinksAreChecked) {
  // The condition holds at once, so no frame runs and no catalogue is requested; the lists below
  // are filled by hand.
  MoreGameData* data = Run([](MoreGameData&) { return true; }, 1);
  data->GameName = {"Curbside", "Other"};
  data->PlayStoreLink = {"https://play.google.com/store/apps/details?id=com.curbside.game",
                         "https://play.google.com/store/apps/details?id=com.other.game&hl=en"};
  // Both games have icons, so only the own-game rule can keep index 0 from being picked.
  data->Icons = {cs::Sprite::FromWholeImage("a", 1, 1), cs::Sprite::FromWholeImage("b", 1, 1)};
  EXPECT_TRUE(data->IsOwnGame(0));
  EXPECT_FALSE(data->IsOwnGame(1));
  for (int i = 0; i < 20; ++i) {
    data->SetGameIndex();
    EXPECT_EQ(data->gameIndex, 1);
  }
  data->Icons[1] = cs::Sprite{};
  EXPECT_FALSE(data->IsReady()) << "only the own game is ready: nothing to show";

  struct Link {
    const char* url;
    bool store;
  };
  // Web links must be https and on a store's host; the store apps' own schemes pass as well. The
  // last but one is a good link spoilt by a space and the text after it.
  const Link links[] = {
      {"https://play.google.com/store/apps/details?id=com.x", true},
      {"https://apps.apple.com/app/id123", true},
      {"market://details?id=com.x", true},
      {"itms-apps://itunes.apple.com/app/id1", true},
      {"http://play.google.com/store/apps/details?id=com.x", false},
      {"https://evil.example/store/apps/details?id=com.x", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://play.google.com/store/apps/details?id=com.x extra", false},
      {"", false},
  };
  for (const Link& l : links) EXPECT_EQ(MoreGameData::IsStoreLink(l.url), l.store) << l.url;
  // A link that is not a store link is replaced by the fallback store link and not dropped, so two
  // calls open two addresses.
  data->OpenUrl("javascript:alert(1)");
  data->OpenUrl("market://details?id=com.x");
  ASSERT_EQ(application().openedUrls().size(), 2u);
  EXPECT_EQ(application().openedUrls()[0], data->fallbackStoreLink);
  EXPECT_EQ(application().openedUrls()[1], "market://details?id=com.x");

  // An https picture needs no base. Plain http is accepted only from the base's own origin, port
  // included: 5 matches 5, but 6 does not.
  EXPECT_TRUE(MoreGameData::IsFetchable("https://cdn.example/a.png", ""));
  EXPECT_TRUE(MoreGameData::IsFetchable("http://127.0.0.1:5/a.png", "http://127.0.0.1:5"));
  EXPECT_FALSE(MoreGameData::IsFetchable("http://127.0.0.1:6/a.png", "http://127.0.0.1:5"));
  EXPECT_FALSE(MoreGameData::IsFetchable("file:///a.png", "http://127.0.0.1:5"));
}

TEST(MoreGameDataRatingTest, RatingsReadWithAPointOrACommaWithoutTheLocaleAndClamped) {
  struct Case {
    const char* text;
    float value;
    bool ok;
  };
  // A single comma serves as the decimal point, and spaces around the number are ignored. Numbers
  // outside 0 to 5 are pulled to the nearer end and still count as read, so 7 gives 5 and -1 gives
  // 0. A comma together with a point, or two commas, is ambiguous and refused.
  const Case cases[] = {{"4.5", 4.5f, true},     {"5", 5.0f, true},   {"0", 0.0f, true},
                        {" 3.25 ", 3.25f, true}, {"7", 5.0f, true},   {"-1", 0.0f, true},
                        {"4,5", 4.5f, true},     {"4,2", 4.2f, true}, {"1,234.5", 0.0f, false},
                        {"4,5,1", 0.0f, false},  {"", 0.0f, false},   {"four", 0.0f, false}};
  for (const Case& c : cases) {
    const auto v = MoreGameData::ParseRating(c.text);
    EXPECT_EQ(v.has_value(), c.ok) << c.text;
    if (v) {
      EXPECT_FLOAT_EQ(*v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace curbside
