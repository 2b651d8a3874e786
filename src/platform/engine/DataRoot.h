#pragma once
// The one folder that holds the game's data (levels, roster, track pieces,
// sounds, pictures, fonts). Every loader asks here, so pointing the game at
// another folder moves everything at once.
//
// Found once per run: CURBSIDE_DATA_DIR from the environment when set, else
// the folder the build places beside the executable (`../share/curbside`
// from the executable's own folder: the installed layout, which the build
// tree mirrors with a link to the source assets). Main thread only.
#include <string>
#include <string_view>

namespace cs {

class DataRoot {
 public:
  DataRoot() = delete;

  // The data folder of this run (found on first use).
  static const std::string& Path();
  // Points every later Path() at `folder` (tests, tools).
  static void Set(std::string folder);

  // The rule of Path() with its inputs passed in: `overrideDir` is the
  // environment's CURBSIDE_DATA_DIR ("" when unset), `executable` the path of
  // the running program, `relative` the data folder relative to the
  // executable's folder.
  static std::string Find(std::string_view overrideDir, std::string_view executable,
                          std::string_view relative);
  // The running program's own path (/proc/self/exe), or "" when unknown.
  static std::string ExecutablePath();
};

}  // namespace cs
