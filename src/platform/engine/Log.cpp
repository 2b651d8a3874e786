/*
 * Turns each message into one prefixed line, echoes it to stderr unless silenced, then keeps it in
 * a process-wide tail that the queries read.
 */
#include "platform/engine/Log.h"

#include <cstdio>

namespace cs {
namespace {
// Built on first use, so logging works even during another file's static initialisation.
std::deque<std::string>& TailStore() {
  static std::deque<std::string> tail;
  return tail;
}
bool& Echo() {
  static bool echo = true;
  return echo;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  std::string line = fmt::format("[{}] {}", Prefix(level), text);
  if (Echo()) std::fprintf(stderr, "%s\n", line.c_str());
  auto& tail = TailStore();
  // Moved only after the echo, which still reads line; the stored text keeps its prefix, so
  // TailContains can match "[error]".
  tail.push_back(std::move(line));
  while (tail.size() > kTailSize) tail.pop_front();
}

const std::deque<std::string>& Log::Tail() {
  return TailStore();
}

bool Log::TailContains(std::string_view needle) {
  for (const auto& l : TailStore())
    if (l.find(needle) != std::string::npos) return true;
  return false;
}

void Log::ClearTail() {
  TailStore().clear();
}
void Log::SetEcho(bool echo) {
  Echo() = echo;
}

}  // namespace cs
