#pragma once
// The date and time texts the mission-mode menu stores, written and read
// without the locale (so a change of language or region never stops them
// parsing), all about UTC instants in Unix seconds:
//
// - the 64-bit tick text of "NowDate" and "LastGameTime": the decimal text
//   of a signed 64-bit value with bit 63 set (marking a local time) and, in
//   the low 62 bits, the instant in 100-nanosecond ticks since
//   0001-01-01 00:00 (proleptic Gregorian);
// - ISO-8601 UTC text, "2026-12-24T08:00:00Z", of "LoginDayTime".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace curbside {

class DateText {
 public:
  DateText() = delete;

  // Seconds from 0001-01-01 to 1970-01-01.
  static constexpr std::int64_t kEpochOffsetSeconds = 62135596800;
  static constexpr std::int64_t kTicksPerSecond = 10000000;

  static std::string FormatTicks(double unixSeconds);
  // The instant of a tick text, or nothing when it is not one (the bit-63
  // and bit-62 marks are ignored; only the low 62 bits count).
  static std::optional<double> ParseTicks(std::string_view text);

  // Whole seconds, "YYYY-MM-DDTHH:MM:SSZ".
  static std::string FormatIso(double unixSeconds);
  // Exactly that form (a fraction of a second is not accepted); nothing for
  // any other text or an impossible date.
  static std::optional<std::int64_t> ParseIso(std::string_view text);

  // Days since 1970-01-01 of a proleptic Gregorian date, and back.
  static std::int64_t DaysFromCivil(int year, int month, int day);
  static void CivilFromDays(std::int64_t days, int& year, int& month, int& day);
};

}  // namespace curbside
