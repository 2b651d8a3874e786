#pragma once
// Facts about the running application and the calls that leave it: product
// name, package identifier and version (the identity the program gave the
// engine), its data folder and the source its files are read from, screen
// density, screen sleep, orderly quit, immediate termination, and opening an
// external address. One per engine.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/AppIdentity.h"
#include "platform/engine/DataRoot.h"
#include "platform/engine/FileSource.h"

namespace cs {

class Application {
 public:
  static constexpr int kSleepNever = -1;
  static constexpr int kSleepSystemSetting = -2;

  // Opens an address outside the program; true when it was handed on,
  // else false with the reason in `error`.
  using UrlOpener = std::function<bool(const std::string& url, std::string* error)>;

  explicit Application(AppIdentity identity = {});

  const AppIdentity& identity() const { return identity_; }
  const std::string& productName() const { return identity_.productName; }
  const std::string& identifier() const { return identity_.identifier; }
  const std::string& version() const { return identity_.version; }
  // The folder of the program's data (levels, sounds, pictures, fonts).
  DataRoot& dataRoot() { return dataRoot_; }
  // Where every file of game data is read (DiskFileSource unless the
  // program installs another). Shared, so that what reads later (a sound's
  // samples, on the mixer's thread) may keep it past the engine.
  const FileSource& files() const { return *files_; }
  const std::shared_ptr<const FileSource>& sharedFiles() const { return files_; }
  // Replaces the source (a port's packed assets, a test's); null is ignored.
  void SetFiles(std::shared_ptr<const FileSource> files) {
    if (files) files_ = std::move(files);
  }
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

  // Opens http, https and app-store addresses through the opener, never
  // through a shell. When not opening externally (--headless, tests) the
  // address is only recorded. Returns false, with a log line, for an address
  // it refuses or could not hand on.
  bool OpenURL(std::string_view url);
  // What hands an address to the platform (the program gives SDL's; tests a
  // fake). Without one, addresses cannot open: OpenURL says so and fails.
  void SetUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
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
  UrlOpener urlOpener_;
  std::shared_ptr<const FileSource> files_;
};

}  // namespace cs
