#pragma once
// An axis-aligned rectangle: its lower-left corner and its size. Used by the
// UI layout in canvas units (reference pixels) and in screen pixels; y grows
// upwards in both.
#include <glm/glm.hpp>

namespace cs {

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  float x() const { return min.x; }
  float y() const { return min.y; }
  float width() const { return size.x; }
  float height() const { return size.y; }
  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  // Lower and left edges inside, upper and right edges outside, so two
  // rectangles that share an edge never both contain a point on it.
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x < min.x + size.x && p.y >= min.y && p.y < min.y + size.y;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace cs
