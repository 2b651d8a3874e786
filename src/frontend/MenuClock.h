#pragma once
// The mission-mode menu's reading of the wall clock: the current UTC
// instant in Unix seconds, from the engine's calendar clock (which --clock
// sets and which advances with the unscaled frame time).
namespace cs {
class Engine;
}

namespace curbside {

class MenuClock {
 public:
  MenuClock() = delete;
  static double NowUnix(cs::Engine& engine);
};

}  // namespace curbside
