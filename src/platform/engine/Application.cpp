#include "platform/engine/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "platform/engine/Log.h"

extern char** environ;

namespace cs {

void Application::Terminate() {
  Log::Info("application terminated at once");
  std::fflush(nullptr);
  if (terminateHook_) {
    terminateHook_();
    return;
  }
  std::_Exit(0);
}

bool Application::IsAllowedExternalUrl(std::string_view url) {
  static constexpr std::string_view kSchemes[] = {"http://", "https://", "market://",
                                                  "itms-apps://", "itms-appss://"};
  bool schemeOk = false;
  for (auto s : kSchemes)
    if (url.size() > s.size() && url.substr(0, s.size()) == s) schemeOk = true;
  if (!schemeOk) return false;
  for (unsigned char ch : url)
    if (ch <= 0x20 || ch == 0x7f) return false;  // no spaces or control characters
  return true;
}

bool Application::OpenURL(std::string_view url) {
  if (!IsAllowedExternalUrl(url)) {
    Log::Warning("refused to open address '{}': only http, https and store addresses open", url);
    return false;
  }
  openedUrls_.emplace_back(url);
  if (!opensExternally_) {
    Log::Info("address recorded, not opened: {}", url);
    return true;
  }
  ReapChildren();
  // The opener gets the address as one argument: no shell ever parses it.
  std::string arg(url);
  char* argv[] = {openProgram_.data(), arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, openProgram_.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::Warning("could not start {} for {} (error {})", openProgram_, url, rc);
    return false;
  }
  children_.push_back(pid);
  Log::Info("opened {}", url);
  return true;
}

void Application::ReapChildren() {
  if (children_.empty()) return;
  // Mark, then sweep: a child is dropped once waitpid has collected it (or
  // it is no child of ours any more).
  std::vector<int> running;
  for (int pid : children_) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == 0) running.push_back(pid);
  }
  children_ = std::move(running);
}

}  // namespace cs
