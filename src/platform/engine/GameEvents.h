#pragma once
// The stream of game events that --events prints as JSON lines: countdown,
// checkpoints, fuel, failure, completion, scene loads, ad placements... One
// flat record per event; the sink is installed by the executable (or a test).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/EventField.h"

namespace cs {

struct GameEvent {
  std::string type;
  std::int64_t frame = 0;
  double time = 0.0;  // unscaled seconds since start
  std::vector<EventField> fields;

  const EventValue* Get(std::string_view key) const {
    for (auto& f : fields)
      if (f.first == key) return &f.second;
    return nullptr;
  }
};

class GameEvents {
 public:
  using Sink = std::function<void(const GameEvent&)>;
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  // Keeps the events in memory too (tests read them).
  void SetRecording(bool on) { recording_ = on; }
  const std::vector<GameEvent>& recorded() const { return recorded_; }
  void ClearRecorded() { recorded_.clear(); }

  void Emit(GameEvent event) {
    if (sink_) sink_(event);
    if (recording_) recorded_.push_back(std::move(event));
  }
  bool active() const { return sink_ || recording_; }

  // Fields of the JSON summary that ends a headless run (outcome, stars...).
  // A later write of the same key replaces the value.
  void SetSummary(std::string key, EventValue value) {
    for (auto& f : summary_)
      if (f.first == key) {
        f.second = std::move(value);
        return;
      }
    summary_.emplace_back(std::move(key), std::move(value));
  }
  const std::vector<EventField>& summary() const { return summary_; }
  // Renders an event as one JSON object line.
  static std::string ToJson(const GameEvent& event);
  // Renders fields as one JSON object line.
  static std::string ToJson(const std::vector<EventField>& fields);

 private:
  Sink sink_;
  bool recording_ = false;
  std::vector<GameEvent> recorded_;
  std::vector<EventField> summary_;
};

}  // namespace cs
