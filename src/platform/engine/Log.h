#pragma once
// The engine log: debug text of the game and the engine. Lines go to the
// listening LogTail (the newest engine's, or a test's own; see LogTail) and
// to standard error unless that tail silences its echo. Holds no state of
// its own.
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace cs {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  Log() = delete;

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
};

}  // namespace cs
