#pragma once
// Strict, locale-free reading of numbers from outside text (command-line
// flags, settings strings): the whole text must be the number, a real number
// must be finite, and a value outside [lo, hi] is refused rather than
// clamped. The error says what is wrong and what to write instead.
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace cs {

class NumberText {
 public:
  NumberText() = delete;

  // A whole number of type T (decimal digits, an optional leading '-').
  template <typename T>
  requires std::is_integral_v<T>
  static std::optional<T> ReadWhole(std::string_view text, T lo, T hi, std::string& error) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool whole = !text.empty() && end == text.data() + text.size();
    if (whole && ec == std::errc() && value >= lo && value <= hi) return value;
    if ((whole && ec == std::errc()) || ec == std::errc::result_out_of_range ||
        LooksLikeWholeNumber(text)) {
      error = OutOfRange(text, std::to_string(lo), std::to_string(hi));
    } else {
      error = NotANumber(text, "a whole number", std::to_string(lo), std::to_string(hi));
    }
    return std::nullopt;
  }

  // A finite real number.
  static std::optional<double> ReadReal(std::string_view text, double lo, double hi,
                                        std::string& error);

 private:
  // True when the text is a finite real with no fraction ("-1", "1e23"), so
  // that a whole-number reader calls it out of range, not "not a number".
  static bool LooksLikeWholeNumber(std::string_view text);
  static std::string OutOfRange(std::string_view text, const std::string& lo,
                                const std::string& hi);
  static std::string NotANumber(std::string_view text, std::string_view kind, const std::string& lo,
                                const std::string& hi);
};

}  // namespace cs
