/*
 * Holds the program's identity and handles the calls that leave it: ending the process and opening
 * external addresses. An address passes the scheme and character check, is recorded, and reaches
 * the installed opener only when external opening is on.
 */
#include "platform/engine/Application.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine/DiskFileSource.h"
#include "platform/engine/Log.h"

namespace cs {

// The data root is built from the member, since the parameter has already been moved from; this
// relies on identity_ being declared before dataRoot_.
Application::Application(AppIdentity identity)
    : identity_(std::move(identity)),
      dataRoot_(identity_),
      files_(std::make_shared<DiskFileSource>()) {}

void Application::Terminate() {
  Log::Info("application terminated at once");
  // _Exit flushes no stdio buffers, so the log line above could be lost without this.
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
  if (!urlOpener_) {
    Log::Warning("could not open {}: this build has no way to open addresses", url);
    return false;
  }
  std::string error;
  if (!urlOpener_(std::string(url), &error)) {
    Log::Warning("could not open {} ({}); open it in a browser by hand", url, error);
    return false;
  }
  Log::Info("opened {}", url);
  return true;
}

}  // namespace cs
