#pragma once
// The maintainer's view of the car while a level runs: one JSON line per
// game step to a file of its own (never standard output, which carries the
// events), flushed at once, so another process can follow the drive as it
// happens. A line has the game step ("frame") and the run time ("t"), both
// counted as the events count them so the two line up; the car's position
// (metres), heading (degrees about +Y: 0 along +Z, 90 along +X, as the level
// files write yaw) and speed (km/h along its nose, negative backward); the
// guide arrow's target (name and position); the bay's fill (0..1, when the
// course has a bay); and the level's state. Steps without a car in play
// (menus) write nothing. The game's own state is only read.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/engine/Ref.h"

namespace cs {
class Engine;
}

namespace curbside {

class GameManager;
class Parking;

class CarTelemetry {
 public:
  // Opens (truncates) `path` for writing; null with a message that says how
  // to fix it when the file cannot be written.
  static std::unique_ptr<CarTelemetry> Open(const std::string& path, std::string& error);
  ~CarTelemetry();
  CarTelemetry(const CarTelemetry&) = delete;
  CarTelemetry& operator=(const CarTelemetry&) = delete;

  // After a game step: one line, when a car is in play.
  void Write(cs::Engine& engine);

 private:
  explicit CarTelemetry(std::FILE* file) : file_(file) {}
  std::FILE* file_;
  // The bay of the level being played, looked up once per game manager.
  cs::Ref<GameManager> bayLevel_;
  cs::Ref<Parking> bay_;
};

}  // namespace curbside
