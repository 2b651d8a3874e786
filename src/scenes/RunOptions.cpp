/*
 * Holds one process-wide options object, built on first use, and forwards the asset folder lookup.
 */
#include "scenes/RunOptions.h"

#include "platform/engine/DataRoot.h"

namespace curbside {

RunOptions& RunOptions::Current() {
  static RunOptions options;
  return options;
}

std::string RunOptions::DefaultAssetDir() {
  return cs::DataRoot::Path();
}

}  // namespace curbside
