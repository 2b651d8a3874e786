#pragma once
// A picture that an Image shows: a whole texture with its size in pixels, the
// pivot (a fraction of the size, (0, 0) = lower-left corner) and how many of
// its pixels make one world unit. A plain value, cheap to copy: the pixels,
// when the picture was made from decoded image data (a downloaded icon), are
// shared, never copied. An empty Sprite (no name, no pixels) is "no picture".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace cs {

struct Sprite {
  // The picture's name: the asset it was loaded from, or a label for pictures
  // made at run time. Renderers load named pictures that carry no pixels.
  std::string name;
  glm::ivec2 textureSize{0};
  glm::vec2 pivot{0.5f};
  float pixelsPerUnit = 100.0f;
  // RGBA, 8 bits a channel, rows from the top; null for named assets.
  std::shared_ptr<const std::vector<std::uint8_t>> pixels;

  // "A picture of the whole image": pivot at the lower-left corner, 100
  // pixels per unit.
  static Sprite FromWholeImage(std::string name, int width, int height,
                               std::shared_ptr<const std::vector<std::uint8_t>> pixels = nullptr);

  bool empty() const { return name.empty() && !pixels; }
  explicit operator bool() const { return !empty(); }
  // Same picture: same name, size, pivot, density and the same shared pixels.
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace cs
