#include "scenes/RunOptions.h"

#include <cstdlib>

namespace curbside {

RunOptions& RunOptions::Current() {
  static RunOptions options{RunOptions::Autoplay::Off, false, DefaultAssetDir()};
  return options;
}

std::string RunOptions::DefaultAssetDir() {
  if (const char* env = std::getenv("CURBSIDE_ASSETS"); env && *env) return env;
  return CURBSIDE_ASSET_DIR;
}

}  // namespace curbside
