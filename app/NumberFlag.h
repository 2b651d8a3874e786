#pragma once
// Numeric command-line flags, all read the same strict way: the whole
// argument must be a number of the flag's kind, finite, and inside the flag's
// range; anything else is a usage error naming the flag and the range (the
// executable then exits with code 2). Every numeric flag is added through
// AddNumberFlag so no flag can let a NaN or a clamped value through.
#include <string>
#include <type_traits>

#include <CLI/CLI.hpp>

#include "platform/engine/NumberText.h"

namespace curbside {

template <typename T>
CLI::Option* AddNumberFlag(CLI::App& cli, const std::string& name, T& target, T lo, T hi,
                           const std::string& help) {
  auto read = [&target, name, lo, hi](const std::string& text) {
    std::string error;
    if constexpr (std::is_integral_v<T>) {
      const auto value = cs::NumberText::ReadWhole<T>(text, lo, hi, error);
      if (!value) throw CLI::ValidationError(name, error);
      target = *value;
    } else {
      const auto value =
          cs::NumberText::ReadReal(text, static_cast<double>(lo), static_cast<double>(hi), error);
      if (!value) throw CLI::ValidationError(name, error);
      target = static_cast<T>(*value);
    }
  };
  return cli.add_option_function<std::string>(name, read, help)
      ->type_name(std::is_integral_v<T> ? "INT" : "NUMBER");
}

}  // namespace curbside
