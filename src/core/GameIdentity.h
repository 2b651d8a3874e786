#pragma once
// Who this game is, as it tells the engine (cs::EngineConfig::identity): the
// product name (the window title and the user agent "Curbside/0.1"), the
// package identifier its store pages use, the folder name under the XDG data
// and cache folders, the variable CURBSIDE_DATA_DIR that moves the data
// folder, and the data folder beside the executable (../share/curbside in
// the installed layout, which the build tree mirrors). The executables, the
// benchmarks and the tests all start their engines with it.
#include <string>

#include "platform/engine/AppIdentity.h"

namespace curbside {

class GameIdentity {
 public:
  GameIdentity() = delete;

  static cs::AppIdentity Get();
  // The data folder of this game, found anew as an engine would find it.
  static std::string DataPath();
};

}  // namespace curbside
