// Stored values that an edited or older file put out of range are repaired
// when read, written back, and logged; values in range and absent keys are
// left alone.
#include <cmath>
#include <limits>
#include <optional>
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

namespace curbside {
namespace {

// The mission menu's records, as an edited or older file may hold them:
// out of range, or of another kind (text where a number belongs). Each is
// repaired to a value the menus can use, written back in its own kind.
TEST_F(PrefRulesTest, HostileMissionRecordsAreRepairedWhenRead) {
  struct Case {
    std::string key;
    enum { Int, Text, Float } kind;
    double number;     // the stored int or float
    const char* text;  // the stored text
    int readDefault;
    int expected;
  };
  const std::string mode1 = prefkeys::MissionModeKey(1),
                    stars = prefkeys::MissionModeStarsKey(2, 4);
  const std::string vehicle0 = prefkeys::MissionVehicleKey(0),
                    vehicle3 = prefkeys::MissionVehicleKey(3);
  const std::string color2 = prefkeys::ColorKey(2), lucky = prefkeys::LuckyLevelStatusKey(1);
  const Case cases[] = {
      {mode1, Case::Int, 0, "", 0, 1},  // no level open: level 1 opens
      {mode1, Case::Int, -5, "", 0, 1},
      {mode1, Case::Int, 99, "", 0, 10},
      {mode1, Case::Text, 0, "3", 0, 3},     // a number written as text
      {mode1, Case::Text, 0, "lots", 0, 1},  // no number at all: the default, in range
      {mode1, Case::Float, 4.4, "", 0, 4},
      {mode1, Case::Int, 6, "", 0, 6},  // fine as it is
      {stars, Case::Int, 7, "", 0, 3},
      {stars, Case::Int, -1, "", 0, 0},
      {stars, Case::Text, 0, " 2 ", 0, 2},
      {vehicle0, Case::Int, 0, "", 0, 1},  // the first vehicle is always owned
      {vehicle3, Case::Int, 2, "", 0, 0},
      {vehicle3, Case::Text, 0, "Bought", 0, 0},
      {color2, Case::Int, -9, "", 0, 0},
      {color2, Case::Int, 1, "", 0, 1},
      {lucky, Case::Int, 5, "", 0, 0},
      {std::string(prefkeys::kMissionSelectedVehicle), Case::Int, 40, "", 0, 5},
      {std::string(prefkeys::kSelectedVehicleColor), Case::Int, -2, "", 0, 0},
      {std::string(prefkeys::kCurrentGiftCollected), Case::Int, 12, "", 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " stored as " +
                 (c.kind == Case::Text ? std::string(c.text) : std::to_string(c.number)));
    store_->DeleteKey(c.key);
    if (c.kind == Case::Int) store_->SetInt(c.key, static_cast<int>(c.number));
    if (c.kind == Case::Text) store_->SetString(c.key, c.text);
    if (c.kind == Case::Float) store_->SetFloat(c.key, static_cast<float>(c.number));
    EXPECT_EQ(prefs().GetInt(c.key, c.readDefault), c.expected);
    EXPECT_EQ(store_->FindInt(c.key), std::optional<int>(c.expected)) << "written back as an int";
  }
}

TEST_F(PrefRulesTest, HostileEnergyIsRepairedIntoEmptyToFull) {
  struct Case {
    bool text;
    float number;
    const char* stored;
    float expected;
  };
  const Case cases[] = {
      {false, -3.0f, "", 0.0f},
      {false, 25.0f, "", 10.0f},
      {false, std::numeric_limits<float>::infinity(), "", 10.0f},  // the reader's default
      {false, std::nanf(""), "", 10.0f},
      {true, 0, "7.5", 7.5f},
      {true, 0, "full", 10.0f},
      {false, 4.0f, "", 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? std::string(c.stored) : std::to_string(c.number));
    if (c.text)
      store_->SetString(prefkeys::kEnergy, c.stored);
    else
      store_->SetFloat(prefkeys::kEnergy, c.number);
    EXPECT_FLOAT_EQ(prefs().GetFloat(prefkeys::kEnergy, 10.0f), c.expected);
    EXPECT_FLOAT_EQ(store_->GetFloat(prefkeys::kEnergy, -1.0f), c.expected) << "written back";
  }
  store_->DeleteKey(prefkeys::kEnergy);
  EXPECT_FLOAT_EQ(prefs().GetFloat(prefkeys::kEnergy, 0.0f), 0.0f) << "absent: the default";
  EXPECT_FALSE(store_->HasKey(prefkeys::kEnergy));
}

}  // namespace
}  // namespace curbside
