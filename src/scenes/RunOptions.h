#pragma once
// What the executable asks of the game for this run, beyond the stored
// preferences: the built-in driver. Set once by the executable before the
// first scene is built. The data folder is cs::DataRoot's.
#include <string>

namespace curbside {

struct RunOptions {
  enum class Autoplay { Off, Drive, Crash };
  Autoplay autoplay = Autoplay::Off;
  // A one-level run (--level given) ends when the level does.
  bool quitWhenLevelEnds = false;

  static RunOptions& Current();
  // The data folder: cs::DataRoot::Path(), the one root every loader uses.
  static std::string DefaultAssetDir();
};

}  // namespace curbside
