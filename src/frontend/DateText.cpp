/*
 * Converts Unix seconds to and from two stored text forms. The ISO pair goes through the two
 * civil-day functions, which undo each other, while the tick pair only shifts the epoch and
 * scales. Both parsers return nothing unless the whole text fits, and no state is kept between
 * calls.
 */
#include "frontend/DateText.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace curbside {

namespace {
constexpr std::uint64_t kLocalMark = std::uint64_t{1} << 63;
constexpr std::uint64_t kTickMask = (std::uint64_t{1} << 62) - 1;

// A run of exactly `n` decimal digits at `pos`, or -1.
int Digits(std::string_view text, std::size_t pos, std::size_t n) {
  // -1 can stand for failure because signs are refused, so a value that was read is never
  // negative.
  if (pos + n > text.size()) return -1;
  int value = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}
}  // namespace

// Years start in March here, so the leap day comes last and one formula covers the month lengths.
// For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468
// gives 0.
std::int64_t DateText::DaysFromCivil(int year, int month, int day) {
  // Howard Hinnant's days_from_civil.
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  // Integer division truncates toward zero, so a negative year is lowered by 399 first; that keeps
  // yoe within 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (month + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void DateText::CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::string DateText::FormatTicks(double unixSeconds) {
  const double ticks = (unixSeconds + static_cast<double>(kEpochOffsetSeconds)) *
                       static_cast<double>(kTicksPerSecond);
  // An instant at or before year 1 is stored as 0 ticks. Present-day counts are near 6.4e17, where
  // a double moves in steps of 128 ticks, so the text is good to about 13 microseconds.
  const std::uint64_t raw =
      ticks <= 0.0 ? 0 : static_cast<std::uint64_t>(std::llround(ticks)) & kTickMask;
  // Bit 63 is the sign bit, so the text written is a negative number.
  const auto value = static_cast<std::int64_t>(raw | kLocalMark);
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::optional<double> DateText::ParseTicks(std::string_view text) {
  std::int64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text.empty())
    return std::nullopt;
  const std::uint64_t ticks = static_cast<std::uint64_t>(value) & kTickMask;
  return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond) -
         static_cast<double>(kEpochOffsetSeconds);
}

std::string DateText::FormatIso(double unixSeconds) {
  const auto whole = static_cast<std::int64_t>(std::floor(unixSeconds));
  std::int64_t days = whole / 86400;
  std::int64_t rest = whole % 86400;
  // Division truncates, so times before 1970 need a borrow: -1 gives day 0 and rest -1, which
  // becomes day -1 and 86399, or 1969-12-31T23:59:59Z.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  int y = 0, m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", y, m, d, rest / 3600, (rest / 60) % 60,
                     rest % 60);
}

std::optional<std::int64_t> DateText::ParseIso(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SSZ, 20 characters.
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z')
    return std::nullopt;
  const int y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
  const int h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
  // A field that is not all digits arrives as -1 and fails these lower bounds. The day has no
  // upper bound here; the round trip below catches it.
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
      s > 59)
    return std::nullopt;
  const std::int64_t days = DaysFromCivil(y, mo, d);
  int cy = 0, cm = 0, cd = 0;
  CivilFromDays(days, cy, cm, cd);
  if (cy != y || cm != mo || cd != d) return std::nullopt;  // 31 April and the like
  return days * 86400 + h * 3600 + mi * 60 + s;
}

}  // namespace curbside
