// What lasts for a run beyond the stored preferences (the executable's run
// options, the scripted dialog answers, the menus' selection and autoplay
// progress, the more-games screen's way back, the painted stars, the
// published managers, the log lines) belongs to one engine: a second engine in the same process
// starts with none of it.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/SoundController.h"
#include "core/GameIdentity.h"
#include "frontend/MenuRun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "promo/MoreGamesScreen.h"
#include "scenes/RunOptions.h"
#include "scenes/StarPaintings.h"
#include "scenes/UiFactory.h"
#include "services/DialogAnswers.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

// All engines here get the same settings, so a difference between two of them can only come from
// what was done to them. Designated initializers must keep the order in which EngineConfig
// declares its fields.
cs::EngineConfig Config() {
  return cs::EngineConfig{.headless = true,
                          .seed = 1,
                          .identity = GameIdentity::Get(),
                          .webBase = curbside::testing::kNoWebOrigin};
}

// Runs each case against three engines: the first lives throughout, the second is changed while
// the first is alive, and the third is made after the second is gone. State kept in a global would
// show up in the first or the third.
TEST(RunStateTest, EachEngineKeepsItsOwnRunState) {
  // New run state is covered by adding a row. Its changed must be false on a fresh engine and true
  // right after change, or the row fails before it says anything about sharing.
  struct Case {
    const char* what;
    // Changes the state in `e`.
    std::function<void(cs::Engine& e)> change;
    // Whether `e` shows the change.
    std::function<bool(cs::Engine& e)> changed;
  };
  const Case cases[] = {
      {"run options",
       [](cs::Engine& e) {
         RunOptions::Of(e).autoplay = RunOptions::Autoplay::Crash;
         RunOptions::Of(e).quitWhenLevelEnds = true;
       },
       [](cs::Engine& e) {
         // Both fields must show the change, and since a fresh engine must answer false, the
         // values set have to differ from the defaults.
         return RunOptions::Of(e).autoplay == RunOptions::Autoplay::Crash &&
                RunOptions::Of(e).quitWhenLevelEnds;
       }},
      {"dialog answers", [](cs::Engine& e) { DialogAnswers::Of(e).table["Consent"] = true; },
       [](cs::Engine& e) { return DialogAnswers::Of(e).table.count("Consent") == 1; }},
      {"mission selection",
       [](cs::Engine& e) {
         MenuRun::Of(e).selectedMissionMode = 3;
         MenuRun::Of(e).selectedLevel = 7;
       },
       [](cs::Engine& e) {
         return MenuRun::Of(e).selectedMissionMode == 3 && MenuRun::Of(e).selectedLevel == 7;
       }},
      {"autoplay progress",
       [](cs::Engine& e) {
         MenuRun::Of(e).autoplayLevelsStarted = 2;
         MenuRun::Of(e).missionAutoplayFinished = true;
         MenuRun::Of(e).policyPopUpEnablings = 1;
       },
       [](cs::Engine& e) {
         const MenuRun& r = MenuRun::Of(e);
         return r.autoplayLevelsStarted == 2 && r.missionAutoplayFinished &&
                r.policyPopUpEnablings == 1;
       }},
      {"the more-games screen's way back",
       [](cs::Engine& e) {
         // A bare engine has no scenes registered, so an empty one stands in under the name that
         // Open loads.
         e.sceneManager().Register(MoreGamesScreen::kSceneName, 5, [](cs::Scene&) {});
         ASSERT_TRUE(MoreGamesScreen::Open(e, "MissionMenu"));
       },
       [](cs::Engine& e) { return MoreGamesScreen::ReturnScene(e) == "MissionMenu"; }},
      {"painted stars",
       [](cs::Engine& e) {
         // Painting one star leaves one entry, so a size of exactly 1 also shows that nothing was
         // there before.
         UiFactory::Star(e, "Star", {1, 1, 0, 1}, {1, 1, 1, 1});
       },
       [](cs::Engine& e) { return StarPaintings::Of(e).size() == 1; }},
      {"the published sound controller",
       [](cs::Engine& e) { SoundController::CreateIn(e.activeScene()); },
       [](cs::Engine& e) { return static_cast<bool>(SoundController::instance(e)); }},
      {"log lines", [](cs::Engine&) { cs::Log::Info("run state: a line of the newest engine"); },
       [](cs::Engine& e) { return e.logTail().Contains("a line of the newest engine"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cs::Engine first(Config());
    first.logTail().SetEcho(false);
    EXPECT_FALSE(c.changed(first)) << "a run starts without it";
    {
      // The inner scope ends this engine before the third is made, while the first is still there
      // to be checked beside it.
      cs::Engine second(Config());
      second.logTail().SetEcho(false);
      // The log case ignores its engine argument and works only because the second engine is the
      // newest one alive at this point.
      c.change(second);
      EXPECT_TRUE(c.changed(second));
      EXPECT_FALSE(c.changed(first)) << "the first engine does not see the second's";
    }
    cs::Engine third(Config());
    third.logTail().SetEcho(false);
    // Catches state that outlives its engine, such as an entry left behind when the second was
    // destroyed.
    EXPECT_FALSE(c.changed(third)) << "nor does a later one";
  }
}

// Logging takes no engine, so the line goes to whichever live engine was made last. Destroying
// that one hands logging back to the engine before it.
TEST(RunStateTest, ALogLineGoesToTheNewestLiveEngineOnly) {
  cs::Engine older(Config());
  older.logTail().SetEcho(false);
  cs::Log::Warning("before the second engine");
  {
    cs::Engine newer(Config());
    newer.logTail().SetEcho(false);
    cs::Log::Warning("while the second engine lives");
    EXPECT_TRUE(newer.logTail().Contains("while the second engine lives"));
    // A new engine starts with its own empty tail and does not take over earlier lines.
    EXPECT_FALSE(newer.logTail().Contains("before the second engine"));
    EXPECT_FALSE(older.logTail().Contains("while the second engine lives"));
  }
  cs::Log::Warning("after the second engine");
  EXPECT_TRUE(older.logTail().Contains("after the second engine")) << "back to the older one";
  // The older engine keeps what it had logged before the newer one came and went.
  EXPECT_TRUE(older.logTail().Contains("before the second engine"));
}

}  // namespace
}  // namespace curbside
