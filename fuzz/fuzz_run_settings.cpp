// libFuzzer target for command-line values: the strict number reader every
// numeric flag uses and the --ads settings text. A value is either read
// inside its range or refused with a message; nothing else is acceptable.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/engine/NumberText.h"

namespace {

void Require(bool ok) {
  if (!ok) __builtin_trap();
}

template <typename T>
void CheckWhole(std::string_view text, T lo, T hi) {
  std::string error;
  const auto value = cs::NumberText::ReadWhole<T>(text, lo, hi, error);
  Require(value ? (*value >= lo && *value <= hi && error.empty()) : !error.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckWhole<long long>(text, 0, std::numeric_limits<long long>::max());
  CheckWhole<unsigned long long>(text, 0, std::numeric_limits<unsigned long long>::max());
  CheckWhole<int>(text, 1, 10);

  std::string error;
  const auto real = cs::NumberText::ReadReal(text, 0.0001, 1.0, error);
  Require(real ? (std::isfinite(*real) && *real >= 0.0001 && *real <= 1.0) : !error.empty());

  error.clear();
  const auto settings = cs::SimulatedAdNetwork::Settings::Parse(text, error);
  if (settings) {
    Require(settings->fillRate >= 0.0f && settings->fillRate <= 1.0f);
    Require(settings->latencySeconds >= 0.0f && settings->latencySeconds <= 60.0f);
  } else {
    Require(!error.empty());
  }
  return 0;
}
