#pragma once
// The one folder that holds the program's data. Every loader asks here, so
// pointing the program at another folder moves everything at once.
//
// Found on first use from the identity the program gave (AppIdentity): the
// folder its data-folder environment variable names when that is set, else
// the folder the build places beside the executable (dataFromExe, relative to
// the program's own folder: the installed layout, which the build tree
// mirrors with a link to the source data). The program's folder is what the
// program says (SDL's base path, SetProgramFolder) and, when it says
// nothing (tests, tools), the executable's folder. Owned by the engine's
// Application, one per engine; main thread only.
#include <string>
#include <string_view>

#include "platform/engine/AppIdentity.h"

namespace cs {

class DataRoot {
 public:
  explicit DataRoot(AppIdentity identity = {}) : identity_(std::move(identity)) {}

  // The data folder (found on first use; logs an error when it is missing).
  const std::string& Path();
  // Points every later Path() at `folder` (tests, tools).
  void Set(std::string folder) { root_ = std::move(folder); }
  // The folder that holds the running program, as the platform reports it
  // (SDL_GetBasePath); used by a Path() not yet found. "" for the
  // executable's own folder.
  void SetProgramFolder(std::string folder) { programFolder_ = std::move(folder); }

  // The folder Path() would find for `identity`, found anew (no log line),
  // with the program in `programFolder` ("" for the executable's folder).
  static std::string Locate(const AppIdentity& identity, std::string_view programFolder = {});
  // The rule of Path() with its inputs passed in: `overrideDir` is the
  // environment's data-folder variable ("" when unset), `programFolder` the
  // folder of the running program, `relative` the data folder relative to it.
  static std::string Find(std::string_view overrideDir, std::string_view programFolder,
                          std::string_view relative);
  // The folder of the running program's executable, or "" when unknown: the
  // fallback where the platform gives no base folder.
  static std::string ExecutableFolder();

 private:
  AppIdentity identity_;
  std::string programFolder_;
  std::string root_;  // empty until found or set
};

}  // namespace cs
