/*
 * Drops messages below a process-wide threshold, formats the rest as "[level] text" lines, and
 * sends each to standard error, the listening LogTail, or both.
 */
#include "platform/engine/Log.h"

#include <atomic>
#include <cstdio>

#include "platform/engine/LogTail.h"

namespace cs {
namespace {
// Process-wide, like standard error itself; atomic because the sound and
// download threads log too.
std::atomic<LogLevel> g_threshold{LogLevel::Info};

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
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

void Log::SetThreshold(LogLevel level) {
  // Relaxed order suffices: no other data is published through the threshold.
  g_threshold.store(level, std::memory_order_relaxed);
}

LogLevel Log::threshold() {
  return g_threshold.load(std::memory_order_relaxed);
}

// Matches against Prefix, so the names accepted are exactly those printed: "warning" parses,
// "Warning" gives nullopt.
std::optional<LogLevel> Log::ParseLevel(std::string_view name) {
  for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
    if (name == Prefix(level)) return level;
  return std::nullopt;
}

void Log::Write(LogLevel level, std::string_view text) {
  // Compares enumerator values; a message equal to the threshold passes.
  if (level < threshold()) return;
  std::string line = fmt::format("[{}] {}", Prefix(level), text);
  LogTail* tail = LogTail::Listening();
  if (!tail || tail->echo()) std::fprintf(stderr, "%s\n", line.c_str());
  // Comes last because the move gives up the text that fprintf reads.
  if (tail) tail->Add(std::move(line));
}

}  // namespace cs
