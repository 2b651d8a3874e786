/*
 * Turns the text fields of one record into typed values when a caller asks for them. A getter
 * builds or picks a phrase for the expected form, and Require uses that phrase if the key is
 * missing, FailForm if the value is malformed, so both messages read alike. Every failure ends in
 * Fail, which throws with the record's path and line. The overloads with a fallback use it for an
 * absent key only: a field that is present but malformed still throws. Nothing is cached, so each
 * call parses the text again.
 */
#include "gameplay/data/Record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "gameplay/data/DataError.h"

namespace curbside {

namespace {

// These phrases are placed straight after "key=" in messages, so each must read on from there, as
// in "needs yaw=a number".
constexpr std::string_view kNumberForm = "a number";
constexpr std::string_view kIntForm = "a whole number";
constexpr std::string_view kVec3Form = "x,y,z (three numbers)";
constexpr std::string_view kBoolForm = "true or false";
constexpr std::string_view kStringForm = "a word or a quoted string";

// Values are echoed in messages; a 4 KiB line would drown the reason.
constexpr std::size_t kEchoLimit = 60;

// Puts back the quotes that parsing removed, after the cut, so a shortened string still shows as
// quoted. Escapes stay resolved, so the echo can differ from the line as written.
std::string Echo(const Record::Field& field) {
  std::string value = field.value;
  if (value.size() > kEchoLimit) value = value.substr(0, kEchoLimit) + "...";
  if (field.quoted) value = "\"" + value + "\"";
  return field.key + "=" + value;
}

std::string Join(std::initializer_list<std::string_view> words) {
  std::string out;
  for (std::string_view w : words) {
    if (!out.empty()) out += ", ";
    out += w;
  }
  return out;
}

// Levenshtein distance kept in a single row. Before row[j] is overwritten it holds the distance
// for the previous prefix of `a`, and `diagonal` holds the old value one column to the left. A
// swap of two letters costs two edits: "pso" against "pos" gives 2.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t above = row[j];
      std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + cost});
      // Must come after the min above, which still needs the old diagonal; `above` was saved
      // because row[j] has just been overwritten.
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string Suggestion(std::string_view word, std::initializer_list<std::string_view> options) {
  std::string_view near = Record::Closest(word, options);
  if (near.empty()) return {};
  return fmt::format(" (did you mean '{}'?)", near);
}

std::string RangeText(double lo, double hi, std::string_view unit) {
  std::string text = fmt::format("from {} to {}", lo, hi);
  if (!unit.empty()) text += fmt::format(" {}", unit);
  return text;
}

}  // namespace

// `path` must not be null, since path() and Fail dereference it. The records of one file share
// that string instead of each holding a copy.
Record::Record(std::shared_ptr<const std::string> path, int line, std::string keyword,
               std::vector<Field> fields)
    : path_(std::move(path)),
      line_(line),
      keyword_(std::move(keyword)),
      fields_(std::move(fields)) {}

// Returns the first match. RecordFile refuses a repeated key, so for records read from a file it
// is also the only one. The pointer refers into fields_ and lives no longer than this record.
const Record::Field* Record::Find(std::string_view key) const {
  for (const Field& f : fields_)
    if (f.key == key) return &f;
  return nullptr;
}

void Record::Fail(const std::string& reason) const {
  throw DataError(*path_, line_, reason);
}

const Record::Field& Record::Require(std::string_view key, std::string_view form) const {
  const Field* f = Find(key);
  if (!f) Fail(fmt::format("{} needs {}={}; add it", keyword_, key, form));
  return *f;
}

void Record::FailForm(const Field& field, std::string_view form, std::string_view detail) const {
  std::string reason =
      fmt::format("{} needs {}={}, got '{}'", keyword_, field.key, form, Echo(field));
  if (!detail.empty()) reason += fmt::format("; {}", detail);
  Fail(reason);
}

// `text` may be just a part of the field's value, as when Vec3 passes one component, while `field`
// is kept whole so that the message echoes all of it.
double Record::ParseNumber(const Field& field, std::string_view text, std::string_view form) const {
  if (field.quoted) FailForm(field, form, "numbers are written without quotes");
  // from_chars does not accept a leading plus, so one is dropped here. "+5" becomes "5", but "+-5"
  // is left alone and refused, as dropping the plus would have turned it into -5.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // The whole text has to be consumed, which is what refuses "12abc" or "1,2" where one number is
  // expected.
  if (text.empty() || ptr != end) FailForm(field, form);
  // from_chars reads "nan" and "inf" successfully, so they need a test of their own. With NaN
  // excluded here, the range comparisons in the callers can be plain ones.
  if (ec == std::errc::result_out_of_range || !std::isfinite(value))
    FailForm(field, form, "nan and infinite values are not numbers here");
  if (ec != std::errc()) FailForm(field, form);
  if (std::fabs(value) > kNumberLimit)
    FailForm(field, form, fmt::format("numbers are limited to +-{:g}", kNumberLimit));
  return value;
}

double Record::Number(std::string_view key) const {
  const Field& f = Require(key, kNumberForm);
  return ParseNumber(f, f.value, kNumberForm);
}

double Record::Number(std::string_view key, double fallback) const {
  return Has(key) ? Number(key) : fallback;
}

double Record::NumberIn(std::string_view key, double lo, double hi, std::string_view unit) const {
  std::string form = fmt::format("a number {}", RangeText(lo, hi, unit));
  const Field& f = Require(key, form);
  double v = ParseNumber(f, f.value, form);
  if (v < lo || v > hi) FailForm(f, form);
  return v;
}

double Record::NumberIn(std::string_view key, double lo, double hi, double fallback,
                        std::string_view unit) const {
  return Has(key) ? NumberIn(key, lo, hi, unit) : fallback;
}

double Record::Positive(std::string_view key, double hi, std::string_view unit) const {
  std::string form = fmt::format("a number above 0, at most {}", hi);
  if (!unit.empty()) form += fmt::format(" {}", unit);
  const Field& f = Require(key, form);
  double v = ParseNumber(f, f.value, form);
  if (!(v > 0.0) || v > hi) FailForm(f, form);
  return v;
}

int Record::Int(std::string_view key) const {
  // Passing the full range of int makes IntIn refuse values that do not fit, and tells it to leave
  // the bounds out of the message.
  return IntIn(key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int Record::Int(std::string_view key, int fallback) const {
  return Has(key) ? Int(key) : fallback;
}

int Record::IntIn(std::string_view key, int lo, int hi) const {
  bool bounded = lo != std::numeric_limits<int>::min() || hi != std::numeric_limits<int>::max();
  std::string form =
      bounded ? fmt::format("a whole number from {} to {}", lo, hi) : std::string(kIntForm);
  const Field& f = Require(key, form);
  if (f.quoted) FailForm(f, form, "numbers are written without quotes");
  std::string_view text = f.value;
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  // Parsed wider than int so that the bounds are tested before narrowing: 3000000000 is read
  // correctly and then refused instead of wrapping round.
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ptr != end || ec != std::errc() || value < lo || value > hi)
    FailForm(f, form);
  return static_cast<int>(value);
}

int Record::IntIn(std::string_view key, int lo, int hi, int fallback) const {
  return Has(key) ? IntIn(key, lo, hi) : fallback;
}

glm::vec3 Record::Vec3(std::string_view key) const {
  const Field& f = Require(key, kVec3Form);
  if (f.quoted) FailForm(f, kVec3Form, "numbers are written without quotes");
  glm::vec3 out(0.0f);
  std::string_view rest = f.value;
  for (int i = 0; i < 3; ++i) {
    std::size_t comma = rest.find(',');
    bool last = i == 2;
    // The first two parts must be followed by a comma and the third must not. "1,2" fails at i=1,
    // where no comma is left, and "1,2,3,4" fails at i=2, where one still is. An empty part, as in
    // "1,,3", gets past this test and is refused by ParseNumber.
    if (last != (comma == std::string_view::npos)) FailForm(f, kVec3Form);
    std::string_view part = last ? rest : rest.substr(0, comma);
    out[i] = static_cast<float>(ParseNumber(f, part, kVec3Form));
    if (!last) rest.remove_prefix(comma + 1);
  }
  return out;
}

glm::vec3 Record::Vec3(std::string_view key, glm::vec3 fallback) const {
  return Has(key) ? Vec3(key) : fallback;
}

glm::vec3 Record::Size(std::string_view key, double hi) const {
  glm::vec3 v = Vec3(key);
  for (int i = 0; i < 3; ++i) {
    // Tested after the conversion to float, so a tiny positive number that rounds to 0 is refused
    // too.
    if (!(v[i] > 0.0f) || v[i] > hi)
      FailForm(*Find(key), fmt::format("x,y,z (three numbers above 0, at most {})", hi),
               "a size is the full width, height and length in metres");
  }
  return v;
}

glm::vec3 Record::Size(std::string_view key, double hi, glm::vec3 fallback) const {
  return Has(key) ? Size(key, hi) : fallback;
}

// A quoted empty string is returned as it is, so a caller that needs some text must check for that
// itself.
std::string Record::String(std::string_view key) const {
  return Require(key, kStringForm).value;
}

std::string Record::String(std::string_view key, std::string_view fallback) const {
  return Has(key) ? String(key) : std::string(fallback);
}

bool Record::Bool(std::string_view key) const {
  const Field& f = Require(key, kBoolForm);
  // Only these two bare lowercase words count; "True", 1 and a quoted "true" all throw.
  if (!f.quoted && f.value == "true") return true;
  if (!f.quoted && f.value == "false") return false;
  FailForm(f, kBoolForm);
}

bool Record::Bool(std::string_view key, bool fallback) const {
  return Has(key) ? Bool(key) : fallback;
}

std::vector<int> Record::IntList(std::string_view key, int lo, int hi) const {
  // Uses Find, not Require, because an absent list is valid and simply empty.
  const Field* f = Find(key);
  if (!f) return {};
  std::string form = fmt::format("numbers and ranges such as 1-3,5 (each from {} to {})", lo, hi);
  if (f->quoted) FailForm(*f, form, "numbers are written without quotes");
  auto whole = [&](std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ptr != end || ec != std::errc() || value < lo || value > hi)
      FailForm(*f, form);
    return value;
  };
  // A set bounded by lo..hi: a range such as 1-2000000000 is refused by the
  // bound check before it could grow the list.
  std::set<int> values;
  std::string_view rest = f->value;
  while (true) {
    std::size_t comma = rest.find(',');
    std::string_view part = rest.substr(0, comma);
    // The search starts at index 1 so that a leading minus belongs to the number: "-3-2" splits
    // into -3 and 2.
    std::size_t dash = part.find('-', 1);
    if (dash == std::string_view::npos) {
      values.insert(whole(part));
    } else {
      int from = whole(part.substr(0, dash));
      int to = whole(part.substr(dash + 1));
      if (from > to) FailForm(*f, form, "a range runs from the lower number to the higher");
      // The counter is wider than int because `to` may be the largest int, and stepping an int
      // past it would overflow.
      for (long long v = from; v <= to; ++v) values.insert(static_cast<int>(v));
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // The set has sorted the numbers and dropped repeats: "5,1-3,2" gives 1, 2, 3, 5.
  return {values.begin(), values.end()};
}

// Without this check a misspelled optional key would go unnoticed, since its getter would just
// return the fallback. It stops at the first unknown key and does not test for missing ones.
void Record::AllowOnly(std::initializer_list<std::string_view> keys) const {
  for (const Field& f : fields_) {
    if (std::find(keys.begin(), keys.end(), f.key) != keys.end()) continue;
    Fail(fmt::format("{} has no key '{}'{}; its keys are {}", keyword_, f.key,
                     Suggestion(f.key, keys), Join(keys)));
  }
}

void Record::FailUnknownKeyword(std::initializer_list<std::string_view> known) const {
  Fail(fmt::format("unknown record '{}'{}; this file knows {}", keyword_,
                   Suggestion(keyword_, known), Join(known)));
}

std::string_view Record::Closest(std::string_view word,
                                 std::initializer_list<std::string_view> options) {
  // Two edits catch a swapped or missing letter; short words allow one.
  std::size_t allowed = word.size() <= 3 ? 1 : 2;
  std::string_view best;
  // Starting one above the limit makes the strict comparison below do both jobs: it drops words
  // that are too far off and keeps the earliest option on a tie. "gripp" finds "grip" at distance
  // 1, while "pso" finds nothing for "pos", because three letters allow one edit.
  std::size_t bestDistance = allowed + 1;
  for (std::string_view option : options) {
    std::size_t d = EditDistance(word, option);
    if (d < bestDistance) {
      bestDistance = d;
      best = option;
    }
  }
  return best;
}

}  // namespace curbside
