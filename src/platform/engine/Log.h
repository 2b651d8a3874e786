#pragma once
// The engine log: debug text of the game and the engine. Lines go to the
// listening LogTail (the newest engine's, or a test's own; see LogTail) and
// to standard error unless that tail silences its echo. Its one state is the
// process's threshold (`--log-level`): lines below it are dropped, not kept.
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace cs {

// Least to most severe.
enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  Log() = delete;

  static void Write(LogLevel level, std::string_view text);

  // The least severe level written, for the whole process (default Info).
  // Set once at start, before any engine or thread exists.
  static void SetThreshold(LogLevel level);
  static LogLevel threshold();
  // "error", "warning", "info" or "debug"; nullopt for anything else.
  static std::optional<LogLevel> ParseLevel(std::string_view name);

  template <typename... Args>
  static void Debug(fmt::format_string<Args...> f, Args&&... args) {
    if (threshold() > LogLevel::Debug) return;  // skips the formatting too
    Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
  }

  template <typename... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }
};

}  // namespace cs
