#pragma once
// A bounded record of log lines, kept by its owner: each engine has one
// (Engine::logTail), and a test without an engine makes its own. Log lines
// written anywhere go to the newest tail still alive (the engine made last,
// or a tail made after it), so two engines do not share their lines and a
// tail made for one test holds nothing of another's. Whether lines are also
// echoed to standard error is the listening tail's choice; with no tail alive
// they always are. Main thread only.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace cs {

class LogTail {
 public:
  // Starts listening: from now on lines come here, until a newer tail is
  // made (and again after that one has gone).
  LogTail();
  ~LogTail();
  LogTail(const LogTail&) = delete;
  LogTail& operator=(const LogTail&) = delete;

  // Lines kept for inspection, oldest first; the oldest fall off past kSize.
  const std::deque<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view needle) const;
  void Clear() { lines_.clear(); }
  // Echo of the lines this tail hears to standard error (on by default;
  // off in tests, whose output is the test report).
  void SetEcho(bool echo) { echo_ = echo; }
  bool echo() const { return echo_; }

  static constexpr std::size_t kSize = 512;

  // The tail that hears lines now, or null with none alive (Log).
  static LogTail* Listening();
  void Add(std::string line);

 private:
  std::deque<std::string> lines_;
  bool echo_ = true;
  LogTail* older_ = nullptr;  // the tail that listened before this one
};

}  // namespace cs
