// Energy as the mission menu spends and earns it: one point a start, one back
// every five minutes of wall-clock time up to ten, a clock set back earns
// nothing, unreadable records are mended, and the instant and the points it
// pays are stored together.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "core/PrefRules.h"
#include "gameplay/MissionEnergy.h"
#include "platform/engine/LogTail.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/PrefTransaction.h"

namespace curbside {
namespace {

constexpr double kNow = 1.8e9;  // a UTC instant, Unix seconds

class MissionEnergyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.SetEcho(false);
    PrefRules::Install(prefs_);
    prefs_.Install(store_.get());
  }
  void Store(float points, double since) {
    store_->SetFloat(prefkeys::kEnergy, points);
    store_->SetString(prefkeys::kEnergySince, std::to_string(static_cast<long long>(since)));
  }

  cs::LogTail log_;
  std::unique_ptr<cs::PrefStore> store_ = cs::PrefStore::OpenInMemory();
  cs::PlayerPrefs prefs_;
};

TEST_F(MissionEnergyTest, PointsComeBackOneEveryFiveMinutesUpToTen) {
  struct Case {
    float points;
    double elapsed;  // seconds since the stored instant
    float after;
  };
  const Case cases[] = {
      {3, 0, 3},   {3, 299, 3},  {3, 300, 4},    {3, 899, 5},
      {3, 900, 6}, {9, 600, 10}, {0, 86400, 10}, {10, 5000, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + " after " + std::to_string(c.elapsed) + " s");
    Store(c.points, kNow - c.elapsed);
    EXPECT_FLOAT_EQ(MissionEnergy::Refresh(prefs_, kNow), c.after);
    EXPECT_FLOAT_EQ(store_->GetFloat(prefkeys::kEnergy), c.after);
  }
}

TEST_F(MissionEnergyTest, TheRemainderCarriesOverAndTheWaitCountsDown) {
  Store(3, kNow - 420);  // one point and two minutes
  EXPECT_FLOAT_EQ(MissionEnergy::Refresh(prefs_, kNow), 4.0f);
  EXPECT_EQ(MissionEnergy::SecondsToNext(prefs_, kNow), 180);
  EXPECT_FLOAT_EQ(MissionEnergy::Refresh(prefs_, kNow + 180), 5.0f);
  EXPECT_EQ(MissionEnergy::SecondsToNext(prefs_, kNow + 180), 300);
}

TEST_F(MissionEnergyTest, SpendingTakesOneAndNeverGoesBelowNothing) {
  Store(1, kNow);
  EXPECT_TRUE(MissionEnergy::Spend(prefs_, kNow));
  EXPECT_FLOAT_EQ(store_->GetFloat(prefkeys::kEnergy), 0.0f);
  EXPECT_FALSE(MissionEnergy::Spend(prefs_, kNow + 10));
  EXPECT_FLOAT_EQ(store_->GetFloat(prefkeys::kEnergy), 0.0f);
  // From full, the next point counts from the spend.
  Store(10, kNow - 10000);
  EXPECT_TRUE(MissionEnergy::Spend(prefs_, kNow));
  EXPECT_EQ(MissionEnergy::SecondsToNext(prefs_, kNow), 300);
}

TEST_F(MissionEnergyTest, AClockSetBackEarnsNothing) {
  Store(2, kNow + 3600);  // the instant is an hour ahead of the clock
  EXPECT_FLOAT_EQ(MissionEnergy::Refresh(prefs_, kNow), 2.0f);
  EXPECT_EQ(store_->GetString(prefkeys::kEnergySince),
            std::to_string(static_cast<long long>(kNow)));
  EXPECT_FLOAT_EQ(MissionEnergy::Refresh(prefs_, kNow + 299), 2.0f);
  EXPECT_FLOAT_EQ(MissionEnergy::Refresh(prefs_, kNow + 300), 3.0f);
}

TEST_F(MissionEnergyTest, HostileRecordsAreMendedAndNeverPayMoreThanTheMaximum) {
  struct Case {
    const char* since;
    float storedPoints;
    float points;
  };
  const Case cases[] = {
      {"yesterday", 4, 4},  // unreadable instant: counts from now
      {"-50", 4, 4},           {"", 4, 4},
      {"1799999000", -7, 3},    // below empty: 0, plus 1000 s = 3 points
      {"1799999000", 500, 10},  // above full: full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.since);
    store_->SetFloat(prefkeys::kEnergy, c.storedPoints);
    store_->SetString(prefkeys::kEnergySince, c.since);
    EXPECT_FLOAT_EQ(MissionEnergy::Refresh(prefs_, kNow), c.points);
  }
  store_->SetString(prefkeys::kEnergy, "lots");  // text where a number belongs
  EXPECT_FLOAT_EQ(MissionEnergy::Refresh(prefs_, kNow), 10.0f) << "read as full";
  store_->DeleteKey(prefkeys::kEnergy);
  EXPECT_FLOAT_EQ(MissionEnergy::Refresh(prefs_, kNow), 10.0f) << "a new player starts full";
}

TEST_F(MissionEnergyTest, TheInstantAndThePointsAreStoredTogetherAndNeverPayTwice) {
  Store(2, kNow - 900);
  std::vector<std::string> writes;
  store_->afterWrite = [&](std::string_view key) { writes.emplace_back(key); };
  MissionEnergy::Refresh(prefs_, kNow);
  store_->afterWrite = nullptr;
  ASSERT_EQ(writes.size(), 2u) << "both keys";
  EXPECT_FLOAT_EQ(store_->GetFloat(prefkeys::kEnergy), 5.0f);
  EXPECT_EQ(store_->GetString(prefkeys::kEnergySince),
            std::to_string(static_cast<long long>(kNow)));
  // Inside a caller's transaction (a purchase, say) nothing is written until
  // it ends, and then both at once.
  Store(2, kNow - 900);
  writes.clear();
  store_->afterWrite = [&](std::string_view key) { writes.emplace_back(key); };
  {
    cs::PrefTransaction outer(prefs_);
    MissionEnergy::Refresh(prefs_, kNow);
    EXPECT_TRUE(writes.empty()) << "held until the outer scope ends";
  }
  store_->afterWrite = nullptr;
  EXPECT_EQ(writes.size(), 2u);
  EXPECT_FLOAT_EQ(MissionEnergy::Refresh(prefs_, kNow + 10), 5.0f) << "not paid again";
}

TEST_F(MissionEnergyTest, AVideoFillsTheBar) {
  Store(0, kNow);
  MissionEnergy::Fill(prefs_, kNow + 5);
  EXPECT_FLOAT_EQ(MissionEnergy::Refresh(prefs_, kNow + 5), 10.0f);
  EXPECT_EQ(MissionEnergy::SecondsToNext(prefs_, kNow + 5), 0);
}

}  // namespace
}  // namespace curbside
