#pragma once
// How a surface looks: a name (for tests and logs), a colour, a little
// shininess for the lit renderer, and a pattern painted over the colour with
// the pattern's own colours and sizes. The game's builders choose all of it
// (the defaults below are neutral: grey edges, white marks); the renderer
// draws each pattern with a shader of its own and never looks at the name.
// Plain value.
//
// Patterns are painted in the shape's local metres (its size, not its unit
// mesh), so a longer piece repeats its stripes instead of stretching them.
#include <cstdint>
#include <string>
#include <utility>

#include <glm/glm.hpp>

namespace cs {

enum class SurfacePattern : std::uint8_t {
  Plain,     // the colour alone
  Grain,     // the colour under a soft noise in world space (grass)
  Panels,    // noise and a darker seam every `period` metres (concrete)
  Stripes,   // `color` and `patternColor` alternating every half `period`
             // along the longer horizontal axis (edging stones, ribbed sides)
  Diagonal,  // diagonal stripes of `patternColor` over the colour (warning boards)
  Bands,     // soft light diagonal bands over the colour (banners)
  Chequer,   // squares of `patternColor` and the colour, `period` / 2 across
  Lanes,     // grain on top, painted lines and striped edges (`lanes`); dashes
             // of the centre line repeat every `period` metres
  Outline,   // a painted outline round a see-through hatched fill (marked areas)
  Windows,   // on the side faces, storeys `period` metres high of framed panes
             // of `patternColor` in bays about as wide; the ground floor has
             // wider panes and a door in its middle bay; top and bottom plain
};
inline constexpr int kSurfacePatternCount = 10;

// The painted lines and striped edge bands of a Lanes surface, in metres
// across its width (local X) and along its length (local Z).
struct LaneMarks {
  glm::vec3 edgeColor{0.5f, 0.5f, 0.5f};  // edge stripes alternate it and patternColor
  float edgeWidth = 0.45f;                // each edge band, from the side inwards
  float edgePeriod = 2.4f;                // one pair of edge stripes
  float lineWidth = 0.16f;                // centre and edge lines
  float lineInset = 0.75f;                // edge lines' distance from the sides
  float minMarkedWidth = 5.0f;            // only surfaces wider than this...
  float maxMarkedWidth = 28.0f;           // ...and narrower than this get lines
  friend bool operator==(const LaneMarks&, const LaneMarks&) = default;
};

struct Material {
  Material() = default;
  Material(std::string name_, glm::vec4 color_, float shininess_ = 0.1f, bool emissive_ = false)
      : name(std::move(name_)), color(color_), shininess(shininess_), emissive(emissive_) {}

  std::string name;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // linear RGBA, 0..1
  float shininess = 0.1f;                   // 0 matte .. 1 glossy
  bool emissive = false;                    // drawn unlit (lamps, markings)
  SurfacePattern pattern = SurfacePattern::Plain;
  glm::vec3 patternColor{0.93f, 0.93f, 0.92f};  // the pattern's second colour
  float period = 1.0f;                          // metres, see SurfacePattern
  LaneMarks lanes;                              // Lanes only

  // Whether the surface is drawn see-through (after the solid ones).
  bool translucent() const { return pattern == SurfacePattern::Outline || color.a < 0.999f; }

  friend bool operator==(const Material& a, const Material& b) {
    return a.name == b.name && a.color == b.color;
  }
};

}  // namespace cs
