#include "platform/engine/LogTail.h"

namespace cs {
namespace {

// The newest live tail, the head of a list through older_. The one
// process-wide pointer of the log: lines come from code that has no owner at
// hand (the preference store, file loaders, decoders), and this says whose
// tail hears them.
LogTail* g_newest = nullptr;

}  // namespace

LogTail::LogTail() : older_(g_newest) {
  g_newest = this;
}

LogTail::~LogTail() {
  // Tails may go in any order: unlink this one wherever it is.
  for (LogTail** at = &g_newest; *at; at = &(*at)->older_)
    if (*at == this) {
      *at = older_;
      break;
    }
}

LogTail* LogTail::Listening() {
  return g_newest;
}

bool LogTail::Contains(std::string_view needle) const {
  for (const auto& l : lines_)
    if (l.find(needle) != std::string::npos) return true;
  return false;
}

void LogTail::Add(std::string line) {
  lines_.push_back(std::move(line));
  while (lines_.size() > kSize) lines_.pop_front();
}

}  // namespace cs
