#pragma once
// What the executable asks of the game for this run, beyond the stored
// preferences: the built-in driver, and where the game's data lives. Set
// once by the executable before the first scene is built.
#include <string>

namespace curbside {

struct RunOptions {
  enum class Autoplay { Off, Drive, Crash };
  Autoplay autoplay = Autoplay::Off;
  // A one-level run (--level given) ends when the level does.
  bool quitWhenLevelEnds = false;
  // Folder of levels, roster and sounds.
  std::string assetDir;

  static RunOptions& Current();
  // The asset folder: CURBSIDE_ASSETS from the environment, else the
  // source tree's assets/ folder.
  static std::string DefaultAssetDir();
};

}  // namespace curbside
