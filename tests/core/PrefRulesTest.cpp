// Stored values that an edited or older file put out of range are repaired
// when read, written back, and logged; values in range and absent keys are
// left alone.
#include <string>

#include <gtest/gtest.h>

#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "core/PrefRules.h"
#include "platform/engine/LogTail.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"

namespace curbside {
namespace {

class PrefRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.SetEcho(false);
    PrefRules::Install(prefs());
    prefs().Install(store_.get());
  }
  cs::PlayerPrefs& prefs() { return prefs_; }

  // Hears the repairs' log lines.
  cs::LogTail log_;
  std::unique_ptr<cs::PrefStore> store_ = cs::PrefStore::OpenInMemory();
  cs::PlayerPrefs prefs_;
};

TEST_F(PrefRulesTest, StoredNumbersOutsideTheirRangeAreRepairedWhenRead) {
  struct Case {
    std::string_view key;
    int stored;
    int readDefault;
    int expected;
  };
  const Case cases[] = {
      {prefkeys::kCurrentLevel, 0, 1, 1},
      {prefkeys::kCurrentLevel, -7, 1, 1},
      {prefkeys::kCurrentLevel, 500, 1, 11},
      {prefkeys::kCurrentLevel, 11, 1, 11},
      {prefkeys::kCurrentLevel, 4, 1, 4},
      {prefkeys::kSelectedLevel, -1, 0, 1},
      {prefkeys::kTotalCash, -250, 0, 0},
      {prefkeys::kTotalCash, 1800, 0, 1800},
      {prefkeys::kTotalScore, -1, 0, 0},
      {prefkeys::kHighScore, -40, 0, 0},
      {prefkeys::kMusic, 7, 0, prefkeys::kSwitchOn},
      {prefkeys::kSound, 1, 0, prefkeys::kSwitchOff},
      {prefkeys::kMode, 9, 1, prefkeys::kModeLevels},
      {prefkeys::kMode, 2, 1, 2},
      {prefkeys::kCarRecommended, -3, 0, 0},
      {prefkeys::kFullScreenAdGap, 5, 60, 30},
      {prefkeys::kFullScreenAdGap, 100000, 60, 600},
      {prefkeys::kFullScreenAdGap, 90, 60, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " stored as " + std::to_string(c.stored));
    log_.Clear();
    store_->SetInt(c.key, c.stored);
    EXPECT_EQ(prefs().GetInt(c.key, c.readDefault), c.expected);
    EXPECT_EQ(store_->GetInt(c.key, -99), c.expected) << "the repair is written back";
    EXPECT_EQ(log_.lines().size(), c.stored == c.expected ? 0u : 1u) << "one log line a repair";
  }
}

TEST_F(PrefRulesTest, UnknownSteeringModeReadsAsTheDefaultAndAbsentKeysStayAbsent) {
  store_->SetString(prefkeys::kVehicleControl, "joystick");
  EXPECT_EQ(Constants::GetVehicleControl(prefs()), prefkeys::kVehicleControlTilt);
  EXPECT_EQ(store_->GetString(prefkeys::kVehicleControl), prefkeys::kVehicleControlTilt);

  EXPECT_EQ(prefs().GetInt(prefkeys::kSelectedLevel, 0), 0) << "absent: the default";
  EXPECT_FALSE(store_->HasKey(prefkeys::kSelectedLevel));
}

TEST_F(PrefRulesTest, UnknownGraphicsApiReadsAsDesktopGlAndKnownOnesStay) {
  store_->SetString(prefkeys::kGraphicsApi, "vulkan");
  EXPECT_EQ(prefs().GetString(prefkeys::kGraphicsApi, prefkeys::kGraphicsApiGl),
            prefkeys::kGraphicsApiGl);
  EXPECT_EQ(store_->GetString(prefkeys::kGraphicsApi), prefkeys::kGraphicsApiGl);
  store_->SetString(prefkeys::kGraphicsApi, prefkeys::kGraphicsApiEs);
  EXPECT_EQ(prefs().GetString(prefkeys::kGraphicsApi, prefkeys::kGraphicsApiGl),
            prefkeys::kGraphicsApiEs);
}

TEST_F(PrefRulesTest, NegativeWalletNoLongerBlocksEarning) {
  store_->SetInt(prefkeys::kTotalCash, -5000);
  Constants::SetTotalCash(prefs(), 300);
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 300);
}

}  // namespace
}  // namespace curbside
