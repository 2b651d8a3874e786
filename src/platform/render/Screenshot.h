#pragma once
// Writes a frame's pixels to a PNG file (stb_image_write).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace cs {

class Screenshot {
 public:
  // `rgb`: 8 bits a channel, rows from the top, size.x * size.y * 3 bytes.
  // False (with a log line) when the file cannot be written.
  static bool WritePng(const std::string& path, glm::ivec2 size,
                       const std::vector<std::uint8_t>& rgb);
};

}  // namespace cs
