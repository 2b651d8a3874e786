/*
 * Parses text with std::from_chars, which ignores the locale and skips no leading space, then
 * sorts failures into two messages: not a number, or outside the bounds. LooksLikeWholeNumber
 * helps the header's ReadWhole choose between the same two.
 */
#include "platform/engine/NumberText.h"

#include <fmt/format.h>

namespace cs {

namespace {

// Real numbers in messages: as short as they read back.
std::string Short(double v) {
  return fmt::format("{}", v);
}

}  // namespace

std::optional<double> NumberText::ReadReal(std::string_view text, double lo, double hi,
                                           std::string& error) {
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  const bool whole = !text.empty() && end == text.data() + text.size();
  // Must precede the next test, which rejects any error code: "1e999" is well formed and gets the
  // range message.
  if (whole && ec == std::errc::result_out_of_range) {
    error = OutOfRange(text, Short(lo), Short(hi));
    return std::nullopt;
  }
  // from_chars accepts "nan"; caught here, it is reported as not a number instead of out of range.
  if (!whole || ec != std::errc() || std::isnan(value)) {
    error = NotANumber(text, "a number", Short(lo), Short(hi));
    return std::nullopt;
  }
  // "inf" parses too and is refused here even if hi is infinite; lo and hi themselves are
  // accepted.
  if (!std::isfinite(value) || value < lo || value > hi) {
    error = OutOfRange(text, Short(lo), Short(hi));
    return std::nullopt;
  }
  return value;
}

bool NumberText::LooksLikeWholeNumber(std::string_view text) {
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || end != text.data() + text.size()) return false;
  if (ec == std::errc::result_out_of_range) return true;
  return ec == std::errc() && std::isfinite(value) && std::floor(value) == value;
}

std::string NumberText::OutOfRange(std::string_view text, const std::string& lo,
                                   const std::string& hi) {
  return fmt::format("'{}' is out of range: use a value from {} to {}", text, lo, hi);
}

std::string NumberText::NotANumber(std::string_view text, std::string_view kind,
                                   const std::string& lo, const std::string& hi) {
  return fmt::format("'{}' is not {}: use a value from {} to {}", text, kind, lo, hi);
}

}  // namespace cs
