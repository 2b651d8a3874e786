#pragma once
// A run of flat roads joined end to end at angles (a bend made of short
// pieces, a lane shift, an S-bend), drawn as one strip that follows their
// centre line and rounds every joint with an arc, so the surface, its lane
// marks and its kerbs run on without overlapping slabs. Looks only: the
// roads keep their boxes as colliders, and the strip keeps within a metre of
// them (an arc cuts a joint's corner by at most kMaxCut).
//
// Plan coordinates are (x, z) in level metres; the strip's mesh is in the
// space the roads are written in.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "gameplay/data/LevelData.h"
#include "platform/mesh/MeshFactory.h"

namespace curbside {

class RoadStrip {
 public:
  // How far an arc may pass inside its joint's corner, metres.
  static constexpr float kMaxCut = 1.0f;
  // ... and beside a wall (within a metre of the road's side at the joint).
  static constexpr float kWalledCut = 0.2f;

  // A point of the centre line where the mesh has a row of vertices: the
  // edges are point -/+ across * halfWidth (across is the unit right of
  // `dir`, longer at a sharp mitred joint).
  struct Station {
    glm::vec2 point{0.0f};
    glm::vec2 dir{0.0f, 1.0f};
    glm::vec2 across{1.0f, 0.0f};
    float halfWidth = 0.0f;
  };

  std::vector<std::size_t> roads;  // indexes into the geometry, in order along the strip
  std::vector<Station> stations;   // from the first road's free end to the last one's
  float top = 0.0f;                // the roads' top surface, metres
  float thickness = 0.5f;
  float patternHalfWidth = 0.0f;  // the half width its lane marks are painted for

  // Every run of two or more flat roads (no pitch or roll, tops level) whose
  // centre lines meet near their ends at an angle of 1 to 120 degrees. A road
  // end that two others meet, and closed loops, are left out.
  static std::vector<RoadStrip> Find(const std::vector<LevelData::Shape>& geometry);
  // Per shape of a geometry of `shapeCount`, whether one of `strips` draws it.
  static std::vector<bool> Members(const std::vector<RoadStrip>& strips, std::size_t shapeCount);

  // Top, sides and end faces (no bottom: it lies under the ground). Every
  // vertex carries its pattern place: across in metres from the centre
  // (stretched in the middle so the 1.2 m edge bands keep their size where
  // the width changes), up from the slab's middle, along the strip (each
  // edge band measured along its own kerb, so stripes keep their length on
  // the outside of a bend).
  cs::MeshData Mesh() const;
  // The verges along both sides: slopes of `slopeDegrees` from 1 cm under
  // the top edges down to `ground` (a height in the same space), following
  // the strip as its roads' own verges would, without crossing each other
  // at the joints.
  cs::MeshData VergeMesh(float ground, float slopeDegrees) const;
};

}  // namespace curbside
