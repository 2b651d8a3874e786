/*
 * Defines the game's material presets through two small helpers: Look makes a plain opaque
 * material and Painted lays a pattern over a copy of it. Each fixed preset is a function-local
 * static, built on first use and returned by const reference, so callers share one object and must
 * copy it to vary it. Bay alone among the presets takes its name and colour from the caller, and
 * so returns a new material each time.
 */
#include "kit/SurfaceLooks.h"

namespace curbside {

// Alpha is fixed at 1 here, so a look made this way starts out opaque.
cs::Material SurfaceLooks::Look(const char* name, glm::vec3 rgb, float shininess, bool emissive) {
  return cs::Material{name, glm::vec4(rgb, 1.0f), shininess, emissive};
}

// Takes `look` by value, so the edits touch only this copy and calls can be nested around Look.
cs::Material SurfaceLooks::Painted(cs::Material look, cs::SurfacePattern pattern, float period,
                                   glm::vec3 patternColor) {
  look.pattern = pattern;
  look.period = period;
  look.patternColor = patternColor;
  return look;
}

const cs::Material& SurfaceLooks::Road() {
  // Grain, a dashed centre line (9 m dash pairs), edge lines 0.75 m in on
  // roads 5..28 m wide, and red and white kerb bands on both edges.
  static const cs::Material look = [] {
    cs::Material m =
        Painted(Look("Asphalt", {0.22f, 0.23f, 0.25f}), cs::SurfacePattern::Lanes, 9.0f, kWhite);
    m.lanes.edgeColor = kKerbRed;
    m.lanes.edgeWidth = 0.45f;
    m.lanes.edgePeriod = 2.4f;
    m.lanes.lineWidth = 0.16f;
    m.lanes.lineInset = 0.75f;
    m.lanes.minMarkedWidth = 5.0f;
    m.lanes.maxMarkedWidth = 28.0f;
    return m;
  }();
  return look;
}
// With no pattern colour given, Painted falls back to kWhite for the panels, as it does for Wall.
const cs::Material& SurfaceLooks::Ramp() {
  static const cs::Material look =
      Painted(Look("RampConcrete", {0.62f, 0.58f, 0.52f}), cs::SurfacePattern::Panels, 4.0f);
  return look;
}
const cs::Material& SurfaceLooks::Wall() {
  static const cs::Material look =
      Painted(Look("WallConcrete", {0.75f, 0.74f, 0.70f}), cs::SurfacePattern::Panels, 4.0f);
  return look;
}
const cs::Material& SurfaceLooks::Kerb() {
  // Red and white stones, a metre each.
  static const cs::Material look =
      Painted(Look("KerbRedWhite", kKerbRed), cs::SurfacePattern::Stripes, 2.0f, kWhite);
  return look;
}
const cs::Material& SurfaceLooks::CheckpointGate() {
  static const cs::Material look = Painted(Look("CheckpointGate", {0.2f, 0.8f, 1.0f}, 0.3f, true),
                                           cs::SurfacePattern::Bands, 1.2f);
  return look;
}
// A plain look with no pattern, and shinier than the other presets here.
const cs::Material& SurfaceLooks::FuelCan() {
  static const cs::Material look = Look("FuelCanRed", {0.9f, 0.15f, 0.1f}, 0.5f);
  return look;
}
const cs::Material& SurfaceLooks::HazardBoard() {
  static const cs::Material look =
      Painted(Look("BarrierOrange", {1.0f, 0.5f, 0.05f}, 0.2f), cs::SurfacePattern::Diagonal, 0.9f);
  return look;
}
const cs::Material& SurfaceLooks::EndBarrier() {
  static const cs::Material look =
      Painted(Look("EndBarrier", kKerbRed, 0.3f), cs::SurfacePattern::Diagonal, 1.2f);
  return look;
}
const cs::Material& SurfaceLooks::FinishChequer() {
  // Black and white squares of 0.75 m.
  static const cs::Material look =
      Painted(Look("FinishChequer", {0.97f, 0.97f, 0.97f}, 0.2f, true), cs::SurfacePattern::Chequer,
              1.5f, {0.05f, 0.05f, 0.05f});
  return look;
}
// Returned by value, since a static would freeze the name and colour of the first call.
cs::Material SurfaceLooks::Bay(const char* name, glm::vec3 rgb) {
  // A painted outline round a see-through fill hatched every 1.2 m.
  return Painted(Look(name, rgb, 0.1f, true), cs::SurfacePattern::Outline, 1.2f);
}
const cs::Material& SurfaceLooks::Wheel() {
  static const cs::Material look{"Wheel", {1, 1, 1, 1}, 0.25f, false};
  return look;
}

}  // namespace curbside
