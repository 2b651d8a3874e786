/*
 * Keeps an instant as whole Unix seconds plus a fraction and turns it into calendar fields and
 * text with integer arithmetic. Set splits an instant into the two parts and Advance moves them
 * on. The calendar readers start from NowUnixSeconds, so dates, texts and the zone look-up agree
 * on the second. Local time comes from adding the offset before ToCivil splits the seconds, so
 * ToCivil knows nothing of zones; Parse goes the other way through FromCivil.
 */
#include "platform/engine/WallClock.h"

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

namespace cs {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
// days_from_civil), and back.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years run from March here, so the leap day comes last and January and February belong to the
  // year before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: 1 March gives 2 / 5 = 0, 1 April gives 155 / 5 = 31.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years or 146097 days. 1970-01-01 has era 4 and doe 135080, and 584388 + 135080 -
  // 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out leap days before dividing. The last one matters on an era's final
  // day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

// Rounds towards minus infinity, so that one second before 1970 is day -1 with 86399 seconds left,
// not day 0 with a negative time.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Accepts digits only, no sign or space, and leaves `out` alone on failure.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  if (at + count > text.size()) return false;
  int v = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  out = v;
  return true;
}

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// `m` must be 1..12, as it indexes the table; Parse tests the month first.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

WallClock::WallClock() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  Set(std::chrono::duration<double>(now).count());
}

// Frame times such as 1/60 s do not add up exactly; a microsecond of slack
// makes 1800 frames of 1/60 s a whole 30 s, as routine deadlines do.
constexpr double kSlack = 1e-6;

// Can be one ahead of `whole_`: a fraction of 0.9999995 already counts as the next second.
std::int64_t WallClock::NowUnixSeconds() const {
  return whole_ + (fraction_ + kSlack >= 1.0 ? 1 : 0);
}

int WallClock::LocalOffsetSeconds() const {
  // Without a fixed offset the zone is asked at the current instant each time, so the result can
  // change as the clock advances.
  if (fixedOffset_) return *fixedOffset_;
  const time_t t = static_cast<time_t>(NowUnixSeconds());
  struct tm local {};
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

CivilTime WallClock::Utc() const {
  return ToCivil(NowUnixSeconds());
}

CivilTime WallClock::Local() const {
  return ToCivil(NowUnixSeconds() + LocalOffsetSeconds());
}

std::string WallClock::UtcText() const {
  return Format(NowUnixSeconds(), 0);
}

std::string WallClock::LocalText() const {
  return Format(NowUnixSeconds(), LocalOffsetSeconds());
}

void WallClock::Set(double unixSeconds, std::optional<int> utcOffsetSeconds) {
  // Floor, not truncation, keeps the fraction in [0, 1) before 1970 too: -0.25 becomes -1 and
  // 0.75.
  const double whole = std::floor(unixSeconds);
  whole_ = static_cast<std::int64_t>(whole);
  fraction_ = unixSeconds - whole;
  // Leaving the offset out also drops one fixed earlier.
  fixedOffset_ = utcOffsetSeconds;
}

void WallClock::Advance(double seconds) {
  // The negated test turns away NaN as well as zero and negative steps.
  if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
  fraction_ += seconds;
  const double carry = std::floor(fraction_);
  whole_ += static_cast<std::int64_t>(carry);
  fraction_ -= carry;
}

CivilTime WallClock::ToCivil(std::int64_t unixSeconds) {
  const std::int64_t days = FloorDiv(unixSeconds, 86400);
  const std::int64_t secs = unixSeconds - days * 86400;
  std::int64_t y = 0;
  unsigned m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  CivilTime c;
  c.year = static_cast<int>(y);
  c.month = static_cast<int>(m);
  c.day = static_cast<int>(d);
  c.hour = static_cast<int>(secs / 3600);
  c.minute = static_cast<int>(secs / 60 % 60);
  c.second = static_cast<int>(secs % 60);
  // 1970-01-01 was a Thursday.
  c.weekday = static_cast<int>(((days % 7) + 7 + 4) % 7);
  c.yearDay = static_cast<int>(days - DaysFromCivil(y, 1, 1));
  return c;
}

// Checks no ranges; Parse does so before calling.
std::int64_t WallClock::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
         hour * 3600 + minute * 60 + second;
}

std::string WallClock::Format(std::int64_t unixSeconds, int utcOffsetSeconds) {
  const CivilTime c = ToCivil(unixSeconds + utcOffsetSeconds);
  char buf[40];
  if (utcOffsetSeconds == 0) {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", c.year, c.month, c.day, c.hour,
                  c.minute, c.second);
  } else {
    // The sign is printed apart from the digits: -5400 becomes 5400 and prints as -01:30.
    const int a = utcOffsetSeconds < 0 ? -utcOffsetSeconds : utcOffsetSeconds;
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", c.year, c.month,
                  c.day, c.hour, c.minute, c.second, utcOffsetSeconds < 0 ? '-' : '+', a / 3600,
                  a / 60 % 60);
  }
  return buf;
}

std::optional<ClockSetting> WallClock::Parse(std::string_view text, std::string& error) {
  const auto fail = [&](const char* why) -> std::optional<ClockSetting> {
    error = fmt::format(
        "'{}' {}: write the time as YYYY-MM-DDTHH:MM:SS with Z or an offset, for example "
        "2026-12-24T08:00:00Z or 2026-12-24T09:00:00+01:00",
        text, why);
    return std::nullopt;
  };
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // Nineteen characters of date and time plus at least one of zone; testing the size first keeps
  // the fixed indexes in range.
  if (text.size() < 20 || !ReadDigits(text, 0, 4, y) || text[4] != '-' ||
      !ReadDigits(text, 5, 2, mo) || text[7] != '-' || !ReadDigits(text, 8, 2, d) ||
      (text[10] != 'T' && text[10] != 't') || !ReadDigits(text, 11, 2, h) || text[13] != ':' ||
      !ReadDigits(text, 14, 2, mi) || text[16] != ':' || !ReadDigits(text, 17, 2, s))
    return fail("is not a date and time");
  if (mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59)
    return fail("is not a real date and time of day");
  const std::string_view zone = text.substr(19);
  int offset = 0;
  if (zone == "Z" || zone == "z") {
    offset = 0;
  } else {
    int oh = 0, om = 0;
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !ReadDigits(zone, 1, 2, oh) ||
        zone[3] != ':' || !ReadDigits(zone, 4, 2, om) || oh > 14 || om > 59)
      return fail("has no time zone");
    offset = (oh * 3600 + om * 60) * (zone[0] == '-' ? -1 : 1);
  }
  ClockSetting out;
  // The text gives local time, so the offset comes off: 09:00 at +01:00 is 08:00 UTC.
  out.unixSeconds = FromCivil(y, mo, d, h, mi, s) - offset;
  out.utcOffsetSeconds = offset;
  return out;
}

}  // namespace cs
