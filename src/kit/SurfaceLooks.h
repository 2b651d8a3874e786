#pragma once
// The game's named looks (Material presets): the courses' asphalt with its
// lane marks and red and white kerb edges, the kerb stones, concrete, the
// checkpoint banner, the hazard boards and barriers, the finish chequer,
// the parking bay in each of its states, the fuel can and the wheels. Every
// colour and size of a pattern is set here, so the engine's neutral
// defaults never show.
#include <glm/glm.hpp>

#include "platform/mesh/Material.h"

namespace curbside {

class SurfaceLooks {
 public:
  // The paint of lines and light stripes, and the red of kerbs.
  static constexpr glm::vec3 kWhite{0.93f, 0.93f, 0.92f};
  static constexpr glm::vec3 kKerbRed{0.82f, 0.13f, 0.11f};

  static cs::Material Look(const char* name, glm::vec3 rgb, float shininess = 0.1f,
                           bool emissive = false);
  // `look` with a pattern painted over it (period in metres).
  static cs::Material Painted(cs::Material look, cs::SurfacePattern pattern, float period,
                              glm::vec3 patternColor = kWhite);

  static const cs::Material& Road();
  static const cs::Material& Ramp();
  static const cs::Material& Wall();
  static const cs::Material& Kerb();
  static const cs::Material& CheckpointGate();
  static const cs::Material& FuelCan();
  // Orange and dark diagonal stripes: a hurdle's board.
  static const cs::Material& HazardBoard();
  // Kerb red and white diagonal stripes: the barrier across a road's end.
  static const cs::Material& EndBarrier();
  static const cs::Material& FinishChequer();
  // A parking bay's painted outline round a see-through hatched fill, in
  // the colour of one of its states.
  static cs::Material Bay(const char* name, glm::vec3 rgb);
  // The wheels' material: their tyres and rims have fixed colours; it only
  // gives them a little shine.
  static const cs::Material& Wheel();
};

}  // namespace curbside
