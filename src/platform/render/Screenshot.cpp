#include "platform/render/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/engine/Log.h"

namespace cs {

bool Screenshot::WritePng(const std::string& path, glm::ivec2 size,
                          const std::vector<std::uint8_t>& rgb) {
  const auto need = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 3;
  if (size.x <= 0 || size.y <= 0 || rgb.size() < need) {
    Log::Error("screenshot: no frame to write");
    return false;
  }
  if (!stbi_write_png(path.c_str(), size.x, size.y, 3, rgb.data(), size.x * 3)) {
    Log::Error("screenshot: could not write '{}'", path);
    return false;
  }
  Log::Info("screenshot written to {} ({}x{})", path, size.x, size.y);
  return true;
}

}  // namespace cs
