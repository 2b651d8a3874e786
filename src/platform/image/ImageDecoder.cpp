#include "platform/image/ImageDecoder.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include <fmt/format.h>

// The decoder's functions stay private to this file: the renderer has its
// own copy for its named pictures.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace cs {

std::optional<Sprite> ImageDecoder::Decode(std::string_view bytes, const std::string& name,
                                           std::string& error, const ImageLimits& limits) {
  if (bytes.empty()) {
    error = "the picture is empty";
    return std::nullopt;
  }
  if (bytes.size() > limits.maxBytes ||
      bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    error = fmt::format("the picture has {} bytes, more than the {} allowed", bytes.size(),
                        limits.maxBytes);
    return std::nullopt;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
    error = fmt::format("not a picture this game reads ({})", stbi_failure_reason());
    return std::nullopt;
  }
  if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide ||
      static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > limits.maxPixels) {
    error = fmt::format("the picture is {} x {} pixels, more than the {} x {} or {} pixels allowed",
                        w, h, limits.maxSide, limits.maxSide, limits.maxPixels);
    return std::nullopt;
  }
  int dw = 0, dh = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(data, length, &dw, &dh, &channels, 4), &stbi_image_free);
  if (!pixels || dw != w || dh != h) {
    error = fmt::format("the picture could not be decoded ({})",
                        pixels ? "its size changed" : stbi_failure_reason());
    return std::nullopt;
  }
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  auto rgba = std::make_shared<std::vector<std::uint8_t>>(pixels.get(), pixels.get() + n);
  return Sprite::FromWholeImage(name, w, h, std::move(rgba));
}

std::optional<Sprite> ImageDecoder::Load(const std::string& path, std::string& error,
                                         const ImageLimits& limits) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "no picture at " + path;
    return std::nullopt;
  }
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  if (size < 0 || static_cast<std::size_t>(size) > limits.maxBytes) {
    error =
        fmt::format("the picture at {} is larger than the {} bytes allowed", path, limits.maxBytes);
    return std::nullopt;
  }
  in.seekg(0);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), size);
  return Decode(bytes, path, error, limits);
}

}  // namespace cs
