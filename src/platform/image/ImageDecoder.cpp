#include "platform/image/ImageDecoder.h"

#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include <fmt/format.h>

// The decoder's functions stay private to this file, the only one in the
// game that includes the library's decoder.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
// Only PNG, the format of every picture the game makes and serves: the
// library's other parsers are left out, so bytes from the network never
// reach one. Fuzzing found faults in two of them with this library version
// (the PNM header reader overflows a signed integer on a long number; the
// JPEG Huffman reader indexes past its table).
#define STBI_ONLY_PNG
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

namespace {
// Walks a PNG's chunks before the library sees them and refuses what its
// reader mishandles: an image-data chunk of no bytes (it copies zero bytes
// to a null buffer) and chunks that claim more bytes than there are. Other
// bytes pass; the library judges the rest.
bool PngChunksSound(std::string_view bytes, std::string& error) {
  constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.substr(0, kSignature.size()) != kSignature) return true;
  std::size_t at = kSignature.size();
  while (at + 8 <= bytes.size()) {
    const auto byte = [&](std::size_t i) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    const std::uint32_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    const std::string_view type = bytes.substr(at + 4, 4);
    if (length > bytes.size() - at - 8) {
      error = "the picture is cut short (a PNG chunk runs past its end)";
      return false;
    }
    if (type == "IDAT" && length == 0) {
      error = "the picture has an empty image-data chunk";
      return false;
    }
    if (type == "IEND") break;
    at += 8 + static_cast<std::size_t>(length) + 4;  // length, type, data, CRC
  }
  return true;
}
}  // namespace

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
  if (!PngChunksSound(bytes, error)) return std::nullopt;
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

std::optional<Sprite> ImageDecoder::Load(const FileSource& files, const std::string& path,
                                         std::string& error, const ImageLimits& limits) {
  // The size is checked before a byte is read, so a huge file costs nothing.
  const FileRead read = files.ReadAll(path, limits.maxBytes);
  switch (read.status) {
    case FileRead::Status::Read:
      break;
    case FileRead::Status::Missing:
      error = "no picture at " + path;
      return std::nullopt;
    case FileRead::Status::NotAFile:
      error = path + " is not a file";
      return std::nullopt;
    case FileRead::Status::TooLarge:
      error = fmt::format("the picture at {} has {} bytes, more than the {} allowed", path,
                          read.size, limits.maxBytes);
      return std::nullopt;
    case FileRead::Status::Unopened:
    case FileRead::Status::Failed:
      error = fmt::format("the picture at {} could not be read ({})", path, read.reason);
      return std::nullopt;
  }
  auto sprite = Decode(read.bytes, path, error, limits);
  if (!sprite) error = path + ": " + error;
  return sprite;
}

}  // namespace cs
