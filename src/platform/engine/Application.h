#pragma once
// Facts about the running application and the calls that leave it: product
// name, package identifier and version (the identity the program gave the
// engine), its data folder, screen density, screen sleep, orderly quit,
// immediate termination, and opening an external address. One per engine.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/AppIdentity.h"
#include "platform/engine/DataRoot.h"

namespace cs {

class Application {
 public:
  static constexpr int kSleepNever = -1;
  static constexpr int kSleepSystemSetting = -2;

  explicit Application(AppIdentity identity = {})
      : identity_(std::move(identity)), dataRoot_(identity_) {}

  const AppIdentity& identity() const { return identity_; }
  const std::string& productName() const { return identity_.productName; }
  const std::string& identifier() const { return identity_.identifier; }
  const std::string& version() const { return identity_.version; }
  // The folder of the program's data (levels, sounds, pictures, fonts).
  DataRoot& dataRoot() { return dataRoot_; }
  // Dots per inch; 160 is the density-independent baseline.
  float screenDpi() const { return screenDpi_; }
  void SetScreenDpi(float dpi) { screenDpi_ = dpi > 0.0f ? dpi : screenDpi_; }
  int sleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(int value) { sleepTimeout_ = value; }

  // Orderly quit: the loop ends after this frame and components get
  // OnApplicationQuit before the scenes are torn down.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Ends the process at once, without the orderly shutdown. Tests replace the
  // final step so that they can observe the call.
  void Terminate();
  void SetTerminateHook(std::function<void()> hook) { terminateHook_ = std::move(hook); }

  // Opens http, https and app-store addresses, never through a shell. When
  // not opening externally (--headless, tests) the address is only recorded.
  // Returns false, with a log line, for an address it refuses.
  bool OpenURL(std::string_view url);
  // The program that opens an address, given it as its one argument
  // ("xdg-open"; tests use a harmless one). Set by code only.
  void SetOpenProgram(std::string program) { openProgram_ = std::move(program); }
  // Collects the opening programs that have ended, so none stays a zombie.
  // OpenURL and every engine frame call it; cheap when none is running.
  void ReapChildren();
  // Opening programs started and not yet collected.
  std::size_t runningChildren() const { return children_.size(); }
  static bool IsAllowedExternalUrl(std::string_view url);
  void SetOpensExternally(bool opens) { opensExternally_ = opens; }
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

 private:
  AppIdentity identity_;
  DataRoot dataRoot_;
  float screenDpi_ = 160.0f;
  int sleepTimeout_ = kSleepSystemSetting;
  bool quitRequested_ = false;
  bool opensExternally_ = false;
  std::function<void()> terminateHook_;
  std::vector<std::string> openedUrls_;
  std::string openProgram_ = "xdg-open";
  std::vector<int> children_;  // process ids
};

}  // namespace cs
