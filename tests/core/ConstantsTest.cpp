// The switches, steering mode, wallet and total score as the game reads and
// writes them, on a private in-memory store.
#include <climits>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"

namespace curbside {
namespace {

// Checks the Constants functions through a PlayerPrefs backed by a fresh in-memory store for each
// test. SetUp connects the two before the test body runs. Values go in through Constants or
// straight into the store and are mostly read back from the other side, so a wrong key or a value
// that was never written shows up. The key-name test at the end needs no store, as it only
// compares strings.
class ConstantsTest : public ::testing::Test {
 protected:
  void SetUp() override { prefs_.Install(store_.get()); }
  cs::PlayerPrefs& prefs() { return prefs_; }

  // Declared before prefs_, so it is destroyed after it: prefs_ is given a bare pointer to this
  // store and must not outlive it.
  std::unique_ptr<cs::PrefStore> store_ = cs::PrefStore::OpenInMemory();
  cs::PlayerPrefs prefs_;
};

TEST_F(ConstantsTest, FreshInstallReadsTheDefaultsWithoutWritingAnything) {
  EXPECT_TRUE(Constants::isMusicOn(prefs()));
  EXPECT_TRUE(Constants::isSoundOn(prefs()));
  EXPECT_EQ(Constants::GetTotalCash(prefs()), 0);
  EXPECT_EQ(Constants::GetTotalScore(prefs()), 0);
  EXPECT_EQ(Constants::GetVehicleControl(prefs()), "tilt");
  EXPECT_FALSE(Constants::IsEndlessMode(prefs()));
  // Looks in the store itself, because a getter that saved its default would return the same
  // values and still leave a key behind.
  for (std::string_view key : {prefkeys::kMusic, prefkeys::kSound, prefkeys::kTotalCash,
                               prefkeys::kTotalScore, prefkeys::kVehicleControl, prefkeys::kMode})
    EXPECT_FALSE(store_->HasKey(key)) << key;
}

TEST_F(ConstantsTest, SetTotalCashAddsToTheWallet) {
  struct Case {
    int wallet;
    int earned;
    int expected;
  };
  // The amount is added with its sign, so a negative one takes money away: 100 and -30 leave 70.
  const Case cases[] = {{1000, 250, 1250}, {1000, 0, 1000}, {0, 75, 75}, {100, -30, 70}};
  for (const Case& c : cases) {
    // Written straight to the store, as the daily bonus does.
    store_->SetInt("TotalCash", c.wallet);
    Constants::SetTotalCash(prefs(), c.earned);
    EXPECT_EQ(Constants::GetTotalCash(prefs()), c.expected) << c.wallet << " + " << c.earned;
    EXPECT_EQ(store_->GetInt("TotalCash"), c.expected);
  }
}

TEST_F(ConstantsTest, ConsumeTotalCashNeverLeavesTheWalletNegative) {
  struct Case {
    int wallet;
    int price;
    int expected;
  };
  // A price above the balance empties the wallet: 300 - 500 is -200, stored as 0. A wallet that is
  // already negative ends at 0 too, as -50 - 10 is -60.
  const Case cases[] = {{300, 500, 0}, {1000, 250, 750}, {300, 300, 0}, {0, 10, 0}, {-50, 10, 0}};
  for (const Case& c : cases) {
    store_->SetInt("TotalCash", c.wallet);
    Constants::ConsumeTotalCash(prefs(), c.price);
    // The default of -1 matches no expected value, so a missing key cannot pass for an empty
    // wallet.
    EXPECT_EQ(store_->GetInt("TotalCash", -1), c.expected) << c.wallet << " - " << c.price;
  }
}

TEST_F(ConstantsTest, WalletAndScoreSaturateInsteadOfWrapping) {
  struct Case {
    const char* what;
    std::string_view key;
    // A plain function pointer, so the cash, score and price functions can share one loop.
    void (*apply)(cs::PlayerPrefs&, int);
    int start;
    int argument;
    int expected;
  };
  // Signed overflow is undefined in C++, so sums must be clamped to the range of int: INT_MAX - 5
  // plus 10 stays at INT_MAX. A negative price adds money, and INT_MIN is the hard case, since its
  // positive counterpart does not fit in an int. Adding has no floor at zero and may go down to
  // INT_MIN, while paying stops at 0.
  const Case cases[] = {
      {"cash past the top", prefkeys::kTotalCash, Constants::SetTotalCash, INT_MAX - 5, 10,
       INT_MAX},
      {"cash past the bottom", prefkeys::kTotalCash, Constants::SetTotalCash, INT_MIN + 5, -10,
       INT_MIN},
      {"score past the top", prefkeys::kTotalScore, Constants::SetTotalScore, INT_MAX, INT_MAX,
       INT_MAX},
      {"score past the bottom", prefkeys::kTotalScore, Constants::SetTotalScore, INT_MIN, -1,
       INT_MIN},
      {"negative price", prefkeys::kTotalCash, Constants::ConsumeTotalCash, 100, INT_MIN, INT_MAX},
      {"negative price, full wallet", prefkeys::kTotalCash, Constants::ConsumeTotalCash, INT_MAX,
       -1, INT_MAX},
      {"largest price, empty wallet", prefkeys::kTotalCash, Constants::ConsumeTotalCash, 0, INT_MAX,
       0},
  };
  for (const Case& c : cases) {
    store_->SetInt(c.key, c.start);
    c.apply(prefs(), c.argument);
    EXPECT_EQ(store_->GetInt(c.key), c.expected) << c.what;
  }
}

TEST_F(ConstantsTest, SwitchesAreOnAtZeroAndOffOtherwise) {
  struct Switch {
    std::string_view key;
    bool (*isOn)(cs::PlayerPrefs&);
    void (*set)(cs::PlayerPrefs&, int);
  };
  const Switch switches[] = {{prefkeys::kMusic, Constants::isMusicOn, Constants::setMusic},
                             {prefkeys::kSound, Constants::isSoundOn, Constants::setSound}};
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.key);
    EXPECT_TRUE(s.isOn(prefs()));
    s.set(prefs(), 1);
    EXPECT_FALSE(s.isOn(prefs()));
    // Read from the store, with a default that differs from 1, to show that the value was really
    // written under this key.
    EXPECT_EQ(store_->GetInt(s.key, -1), 1);
    s.set(prefs(), 0);
    EXPECT_TRUE(s.isOn(prefs()));
    // Any value but 0 counts as off, so 2 must behave like 1.
    s.set(prefs(), 2);
    EXPECT_FALSE(s.isOn(prefs()));
  }
  // The two switches are independent keys.
  Constants::setMusic(prefs(), 1);
  // Opposite values in the two switches would expose a shared or swapped key.
  Constants::setSound(prefs(), 0);
  EXPECT_FALSE(Constants::isMusicOn(prefs()));
  EXPECT_TRUE(Constants::isSoundOn(prefs()));
}

TEST_F(ConstantsTest, VehicleControlKeepsTheChosenMode) {
  Constants::SetVehicleControl(prefs(), "buttons");
  EXPECT_EQ(Constants::GetVehicleControl(prefs()), "buttons");
  EXPECT_EQ(store_->GetString("VehicleControl"), "buttons");
  Constants::SetVehicleControl(prefs(), "tilt");
  EXPECT_EQ(Constants::GetVehicleControl(prefs()), "tilt");
}

TEST_F(ConstantsTest, OnlyModeTwoIsEndless) {
  struct Case {
    // Empty stands for a key that was never stored, which is a different case from a stored 0.
    std::optional<int> stored;
    bool endless;
  };
  const Case cases[] = {{std::nullopt, false}, {2, true}, {1, false}, {0, false}, {3, false}};
  for (const Case& c : cases) {
    // Without this the mode of the case before would remain, and a case with no stored value would
    // not be tested.
    store_->DeleteAll();
    if (c.stored) store_->SetInt("Mode", *c.stored);
    // The -999 only labels the case without a stored mode in a failure message.
    EXPECT_EQ(Constants::IsEndlessMode(prefs()), c.endless) << (c.stored ? *c.stored : -999);
  }
}

TEST(PrefKeysTest, NumberedKeysJoinPlainDecimalToTheirPrefix) {
  struct Case {
    std::string built;
    const char* expected;
  };
  // The lucky level key joins its number directly, while the others put an underscore before it.
  // The stars key also has one between its two numbers, which keeps 1 and 23 apart from 12 and 3:
  // "1_23" against "12_3".
  const Case cases[] = {
      {prefkeys::VehicleKey(3), "Vehicle_3"},
      {prefkeys::VehicleKey(10), "Vehicle_10"},
      {prefkeys::ColorKey(0), "Color_0"},
      {prefkeys::LuckyLevelStatusKey(4), "luckyLevelStatus4"},
      {prefkeys::MissionModeKey(1), "MissionMode_1"},
      {prefkeys::MissionModeStarsKey(2, 5), "MissionModeStars_2_5"},
      {prefkeys::MissionModeStarsKey(12, 40), "MissionModeStars_12_40"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

}  // namespace
}  // namespace curbside
