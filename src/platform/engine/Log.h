#pragma once
// The engine log: debug text of the game and the engine. Lines go to standard
// error (unless silenced) and to a bounded in-memory tail that tests read.
#include <deque>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace cs {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  static void Write(LogLevel level, std::string_view text);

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

  // Lines kept for inspection; the oldest fall off past kTailSize.
  static const std::deque<std::string>& Tail();
  static bool TailContains(std::string_view needle);
  static void ClearTail();
  // Echo to stderr; off in tests and when --headless wants a clean stdout.
  static void SetEcho(bool echo);

  static constexpr std::size_t kTailSize = 512;
};

}  // namespace cs
