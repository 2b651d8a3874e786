#include "platform/engine/Log.h"

#include <cstdio>

#include "platform/engine/LogTail.h"

namespace cs {
namespace {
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
  LogTail* tail = LogTail::Listening();
  if (!tail || tail->echo()) std::fprintf(stderr, "%s\n", line.c_str());
  if (tail) tail->Add(std::move(line));
}

}  // namespace cs
