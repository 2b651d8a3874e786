// The engine's wall clock: set from a --clock text, advancing with the
// unscaled frame time, read in UTC and local time.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "support/EngineFixture.h"

namespace {

using curbside::testing::EngineFixture;

// Each text is parsed and then written back at offset 0, so the UTC column shows that the written
// offset was taken off: 09:00 at +01:00 is 08:00Z, and 00:30 at -05:30 is 06:00Z. The 1969 row
// lies one second before the Unix epoch and needs negative seconds to survive the round trip.
TEST(WallClockTest, ReadsInstantsWithTheirOffsets) {
  struct Case {
    const char* text;
    const char* utc;
    int offset;
  };
  const Case cases[] = {
      {"2026-12-24T08:00:00Z", "2026-12-24T08:00:00Z", 0},
      {"2026-12-24T09:00:00+01:00", "2026-12-24T08:00:00Z", 3600},
      {"2026-12-24T00:30:00-05:30", "2026-12-24T06:00:00Z", -19800},
      {"2028-02-29T23:59:59Z", "2028-02-29T23:59:59Z", 0},
      {"1969-12-31T23:59:59Z", "1969-12-31T23:59:59Z", 0},
  };
  for (const Case& c : cases) {
    std::string error;
    auto s = cs::WallClock::Parse(c.text, error);
    ASSERT_TRUE(s) << c.text << ": " << error;
    EXPECT_EQ(cs::WallClock::Format(s->unixSeconds, 0), c.utc) << c.text;
    // No row has an offset of 99, so a missing offset fails even the rows that expect 0.
    EXPECT_EQ(s->utcOffsetSeconds.value_or(99), c.offset) << c.text;
  }
}

TEST(WallClockTest, RefusesTextsThatAreNotInstantsAndSaysHowToWriteThem) {
  for (const char* text :
       {"", "2026-12-24", "2026-12-24T08:00:00", "2026-13-01T00:00:00Z", "2027-02-29T00:00:00Z",
        "2026-12-24T24:00:00Z", "tomorrow", "2026-12-24T08:00:00+1", "2026-12-24T08:00:00Zjunk"}) {
    // A fresh string for each text, so the hint found below must come from this very parse.
    std::string error;
    EXPECT_FALSE(cs::WallClock::Parse(text, error)) << text;
    EXPECT_NE(error.find("for example 2026-12-24T08:00:00Z"), std::string::npos) << text;
  }
}

// At -02:00, UTC is two hours ahead: 23:30 on 31 December is already 01:30 on 1 January, so both
// calendars must be worked out separately, down to year and weekday.
TEST(WallClockTest, CalendarFieldsOfUtcAndLocalTime) {
  cs::WallClock clock;
  std::string error;
  clock.Set(*cs::WallClock::Parse("2026-12-31T23:30:00-02:00", error));
  const cs::CivilTime utc = clock.Utc();
  EXPECT_EQ(utc.year, 2027);
  EXPECT_EQ(utc.month, 1);
  EXPECT_EQ(utc.day, 1);
  EXPECT_EQ(utc.hour, 1);
  EXPECT_EQ(utc.minute, 30);
  EXPECT_EQ(utc.weekday, 5) << "1 January 2027 is a Friday";
  EXPECT_EQ(utc.yearDay, 0);
  const cs::CivilTime local = clock.Local();
  EXPECT_EQ(local.year, 2026);
  EXPECT_EQ(local.day, 31);
  EXPECT_EQ(local.hour, 23);
  EXPECT_EQ(local.weekday, 4);
  // Days of the year count from 0, so the last day of the 365-day year 2026 is 364.
  EXPECT_EQ(local.yearDay, 364);
  EXPECT_EQ(clock.LocalText(), "2026-12-31T23:30:00-02:00");
  EXPECT_EQ(clock.UtcText(), "2027-01-01T01:30:00Z");
  EXPECT_EQ(cs::WallClock::FromCivil(2027, 1, 1, 1, 30), clock.NowUnixSeconds());
}

class EngineWallClockTest : public EngineFixture {};

TEST_F(EngineWallClockTest, AdvancesWithTheUnscaledFrameTimeAcrossMidnight) {
  std::string error;
  clock().Set(*cs::WallClock::Parse("2026-12-24T23:59:00Z", error));
  time().SetTimeScale(0.0f);  // the pause switch does not stop the calendar
  // The scale is 0 here, yet 30 seconds must still be added; the 45 that follow at scale 1 carry
  // 23:59:30 over midnight to 00:00:15.
  StepSeconds(30.0);
  EXPECT_EQ(clock().UtcText(), "2026-12-24T23:59:30Z");
  time().SetTimeScale(1.0f);
  StepSeconds(45.0);
  EXPECT_EQ(clock().UtcText(), "2026-12-25T00:00:15Z");
  EXPECT_EQ(clock().Local().day, 25) << "an offset of Z makes local time UTC";
}

TEST_F(EngineWallClockTest, StartsAtTheMachinesTimeWhenNotSet) {
  // 2024-01-01 is long past: an unset clock reads the machine's calendar.
  EXPECT_GT(clock().NowUnixSeconds(), cs::WallClock::FromCivil(2024, 1, 1));
}

}  // namespace
