#pragma once
// One named value of a game event (see GameEvents): what Emit takes, so that
// a caller that only emits needs no more than this.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace cs {

using EventValue = std::variant<std::int64_t, double, bool, std::string>;
using EventField = std::pair<std::string, EventValue>;

}  // namespace cs
