#pragma once
// The calendar clock the game reads through the engine (`engine().clock()`):
// the instant in UTC and in local time. It starts at the machine's time when
// the engine is made, or at an instant set by the run (`--clock`), and then
// advances by the engine's unscaled frame time: real time in windowed runs,
// the fixed frame time in headless runs and tests. So date rules (daily
// gifts, countdowns over midnight) are testable by setting and stepping.
//
// Local time is UTC plus an offset: the offset that `Set` fixed, or, if none
// was fixed, the machine's time zone at the current instant (daylight saving
// included).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cs {

// A calendar date and time of day. Months 1..12, days 1..31, weekday 0 =
// Sunday .. 6 = Saturday, yearDay 0 = 1 January.
struct CivilTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 4;
  int yearDay = 0;
};

// An instant as `--clock` gives it: Unix seconds and, when the text carried
// one, the UTC offset in seconds ("Z" is offset 0).
struct ClockSetting {
  std::int64_t unixSeconds = 0;
  std::optional<int> utcOffsetSeconds;
};

class WallClock {
 public:
  // Starts at the machine's current time, local offset from its time zone.
  WallClock();

  // Seconds since 1970-01-01T00:00:00Z, with the fraction of the second.
  double NowUnix() const { return static_cast<double>(whole_) + fraction_; }
  std::int64_t NowUnixSeconds() const;
  CivilTime Utc() const;
  CivilTime Local() const;
  // Local time minus UTC, in seconds.
  int LocalOffsetSeconds() const;
  // "2026-12-24T08:00:00Z" and "2026-12-24T09:00:00+01:00".
  std::string UtcText() const;
  std::string LocalText() const;

  // Jumps to an instant; a given offset fixes local time to UTC plus it,
  // none keeps the machine's zone.
  void Set(double unixSeconds, std::optional<int> utcOffsetSeconds = std::nullopt);
  void Set(const ClockSetting& setting) {
    Set(static_cast<double>(setting.unixSeconds), setting.utcOffsetSeconds);
  }
  // Called by the engine once per frame with the unscaled frame time.
  void Advance(double seconds);

  // Reads "YYYY-MM-DDTHH:MM:SS" followed by "Z" or "+HH:MM" / "-HH:MM".
  // On a bad text returns nothing and says in `error` how to write it.
  static std::optional<ClockSetting> Parse(std::string_view text, std::string& error);
  // Calendar arithmetic on whole seconds, proleptic Gregorian.
  static CivilTime ToCivil(std::int64_t unixSeconds);
  static std::int64_t FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                int second = 0);
  static std::string Format(std::int64_t unixSeconds, int utcOffsetSeconds);

 private:
  // Whole seconds and the fraction in [0, 1), kept apart so that frame
  // times add up without losing precision on a ten-digit number.
  std::int64_t whole_ = 0;
  double fraction_ = 0.0;
  std::optional<int> fixedOffset_;
};

}  // namespace cs
