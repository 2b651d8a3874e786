/*
 * Turns event records into JSON text, keeping the fields in the order they were added and giving
 * each value its own JSON type.
 */
#include "platform/engine/GameEvents.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace cs {

std::string GameEvents::ToJson(const GameEvent& event) {
  nlohmann::ordered_json j;
  j["event"] = event.type;
  j["frame"] = event.frame;
  j["t"] = std::round(event.time * 1000.0) / 1000.0;
  for (const auto& [key, value] : event.fields)
    std::visit([&, k = key](const auto& v) { j[k] = v; }, value);
  return j.dump();
}

std::string GameEvents::ToJson(const std::vector<EventField>& fields) {
  // Starts as an object so that no fields give {} instead of null.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const auto& [key, value] : fields)
    std::visit([&, k = key](const auto& v) { j[k] = v; }, value);
  return j.dump();
}

}  // namespace cs
