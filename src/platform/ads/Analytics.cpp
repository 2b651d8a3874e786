/*
 * Turns calls from the game into timestamped JSON lines, kept in memory and, when a file is set,
 * appended to it. BeginFrame copies the engine's clock into now_, which stamps the records and
 * times the visits until the next frame. Events and screens pass through Touch, which opens or
 * prolongs a visit, and then Write, which drops everything while collection is off.
 */
#include "platform/ads/Analytics.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace cs {

Analytics& Analytics::Of(Engine& engine) {
  return engine.GetOrAddSubsystem<Analytics>();
}

Analytics& Analytics::Install(Engine& engine, const std::filesystem::path& file) {
  Analytics& a = Of(engine);
  a.SetOutputFile(file);
  return a;
}

void Analytics::SetOutputFile(const std::filesystem::path& file) {
  file_ = file;
  fileErrorLogged_ = false;
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Write discards records while enabled_ is false, so "off" goes out before the flag falls and
  // "on" after it rises. A visit cut short here gets no "session_end".
  if (!enabled) Write("collection", "off", {});
  enabled_ = enabled;
  if (enabled) Write("collection", "on", {});
  inVisit_ = false;
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
  Write("user_property", name, {{"value", value}});
}

void Analytics::SetMinimumSessionDuration(double seconds) {
  minimumSession_ = seconds < 0.0 ? 0.0 : seconds;
}

void Analytics::SetSessionTimeoutDuration(double seconds) {
  // Zero or less keeps the previous timeout, whereas a negative minimum duration becomes 0.
  sessionTimeout_ = seconds <= 0.0 ? sessionTimeout_ : seconds;
}

void Analytics::LogEvent(const std::string& name, const Parameters& parameters) {
  Touch();
  Write("event", name, parameters);
}

void Analytics::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
  if (!enabled_) return;
  Touch();
  screen_ = screenName;
  screenClass_ = screenClass;
  Write("screen", screenName, {{"screen_class", screenClass}});
}

void Analytics::Touch() {
  if (!enabled_) return;
  lastActivity_ = now_;
  if (!inVisit_) {
    inVisit_ = true;
    visitCounted_ = false;
    visitStart_ = now_;
  }
}

void Analytics::BeginFrame(Engine& engine) {
  // Read even while collection is off, so that the "on" record carries the current frame's time.
  now_ = engine.time().unscaledTime();
  if (!enabled_) return;
  if (!inVisit_) {
    Touch();
    return;
  }
  // The 1e-9 absorbs rounding: with a 10 s minimum, a visit begun at 5 s counts on the frame at 15
  // s.
  if (!visitCounted_ && now_ - visitStart_ + 1e-9 >= minimumSession_) {
    visitCounted_ = true;
    ++sessions_;
    Write("event", "session_start", {{"session", std::to_string(sessions_)}});
  }
  // Frames alone don't renew lastActivity_. A visit that ends uncounted leaves no record, and the
  // next frame starts another.
  if (now_ - lastActivity_ >= sessionTimeout_) {
    if (visitCounted_) Write("event", "session_end", {{"session", std::to_string(sessions_)}});
    inVisit_ = false;
  }
}

void Analytics::Write(const std::string& kind, const std::string& name,
                      const Parameters& parameters) {
  if (!enabled_) return;
  nlohmann::json line = {{"t", now_}, {"kind", kind}, {"name", name}};
  if (!parameters.empty()) {
    nlohmann::json params = nlohmann::json::object();
    // A repeated key keeps its last value.
    for (const auto& [k, v] : parameters) params[k] = v;
    line["params"] = std::move(params);
  }
  // Names come from the game and the player; bad UTF-8 is replaced, never thrown.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!file_.empty()) {
    std::error_code ec;
    // A failure here isn't reported through ec; it shows when the open below fails.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::app);
    if (out) {
      out << text << '\n';
    } else if (!fileErrorLogged_) {
      fileErrorLogged_ = true;
      Log::Warning("analytics: cannot write {}; keeping records in memory", file_.string());
    }
  }
  if (lines_.size() >= kMemoryLines) lines_.erase(lines_.begin());
  lines_.push_back(std::move(text));
}

}  // namespace cs
