#include "scenes/RunOptions.h"

namespace curbside {

RunOptions& RunOptions::Current() {
  static RunOptions options;
  return options;
}

}  // namespace curbside
