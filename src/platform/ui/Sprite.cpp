/*
 * Builds a sprite for a whole image, treating a negative width or height as 0 so that textureSize
 * never goes below zero.
 */
#include "platform/ui/Sprite.h"

#include <utility>

namespace cs {

Sprite Sprite::FromWholeImage(std::string name, int width, int height,
                              std::shared_ptr<const std::vector<std::uint8_t>> pixels) {
  Sprite s;
  s.name = std::move(name);
  s.textureSize = {width < 0 ? 0 : width, height < 0 ? 0 : height};
  s.pivot = {0.0f, 0.0f};
  s.pixelsPerUnit = 100.0f;
  s.pixels = std::move(pixels);
  return s;
}

}  // namespace cs
