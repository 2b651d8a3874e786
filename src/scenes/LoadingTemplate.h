#pragma once
// The loading overlay's template: a full-screen shade with "LOADING", a bar
// (the Loading component's LoadingFiller) and the percentage label, laid out
// to fill the canvas it is placed under. The splash places a copy; the ad
// manager clones it under its own canvas for its load requests.
#include "platform/engine/Prefab.h"

namespace curbside {

class LoadingTemplate {
 public:
  static constexpr const char* kName = "Loading";
  static cs::Prefab Prefab();
};

}  // namespace curbside
