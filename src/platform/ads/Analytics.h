#pragma once
// The analytics SDK as the game sees it: a collection switch, user
// properties, the engagement time before a visit counts and the inactivity
// time that ends one, events by name and the current screen. This build
// writes every record as one JSON object line, appended to a local file
// (beside the preference store; none in tests, where the lines stay in
// memory). Nothing is recorded while collection is off, which is how it
// starts.
//
// Visits, in real seconds (the engine's unscaled clock): a visit begins
// with the first frame or record after collection is switched on or after
// the previous visit ended; it is counted ("session_start") once it has
// lasted the minimum engagement time; it ends ("session_end") when no event
// or screen has been recorded for the inactivity time.
//
// An engine subsystem so that it reads the clock each frame; main thread.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/EngineSubsystem.h"

namespace cs {

class Engine;

class Analytics : public EngineSubsystem {
 public:
  // Predefined names of the SDK.
  static constexpr const char* kEventLogin = "login";
  static constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

  using Parameters = std::vector<std::pair<std::string, std::string>>;

  // The engine's analytics; one without a file is installed when none is.
  static Analytics& Of(Engine& engine);
  // The engine's analytics, writing to `file` from now on.
  static Analytics& Install(Engine& engine, const std::filesystem::path& file);

  // Where lines are appended; empty keeps them in memory only.
  void SetOutputFile(const std::filesystem::path& file);
  const std::filesystem::path& outputFile() const { return file_; }

  void SetAnalyticsCollectionEnabled(bool enabled);
  bool collectionEnabled() const { return enabled_; }
  void SetUserProperty(const std::string& name, const std::string& value);
  void SetMinimumSessionDuration(double seconds);
  void SetSessionTimeoutDuration(double seconds);
  void LogEvent(const std::string& name, const Parameters& parameters = {});
  void SetCurrentScreen(const std::string& screenName, const std::string& screenClass);

  double minimumSessionSeconds() const { return minimumSession_; }
  double sessionTimeoutSeconds() const { return sessionTimeout_; }
  const std::string& currentScreen() const { return screen_; }
  const std::string& currentScreenClass() const { return screenClass_; }
  int sessionCount() const { return sessions_; }

  // Every line recorded in this run, in order (the last kMemoryLines).
  const std::vector<std::string>& lines() const { return lines_; }
  static constexpr std::size_t kMemoryLines = 4096;

  void BeginFrame(Engine& engine) override;

 private:
  void Write(const std::string& kind, const std::string& name, const Parameters& parameters);
  void Touch();

  std::filesystem::path file_;
  bool enabled_ = false;
  double now_ = 0.0;
  double minimumSession_ = 10.0;
  double sessionTimeout_ = 1800.0;
  bool inVisit_ = false;
  bool visitCounted_ = false;
  double visitStart_ = 0.0;
  double lastActivity_ = 0.0;
  int sessions_ = 0;
  std::string screen_;
  std::string screenClass_;
  std::vector<std::string> lines_;
  bool fileErrorLogged_ = false;
};

}  // namespace cs
