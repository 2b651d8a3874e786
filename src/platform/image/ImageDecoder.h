#pragma once
// Pictures from encoded bytes (PNG only; a download, a built-in resource or
// a picture file a sprite names): decoded with stb_image into RGBA pixels held
// by a Sprite, which
// the renderer turns into a texture when it first draws it. Bounded: the
// encoded size and the decoded pixel count are capped, and the header is
// read before any pixel is decoded, so an image that claims a huge size
// costs nothing. A picture that fails to decode is a failure (nothing and a
// reason), never a blank picture.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/FileSource.h"
#include "platform/ui/Sprite.h"

namespace cs {

struct ImageLimits {
  std::size_t maxBytes = 4u << 20;  // encoded bytes
  int maxSide = 4096;               // pixels of the width or the height
  std::size_t maxPixels = 2048u * 2048u;
};

class ImageDecoder {
 public:
  // A picture of the whole image (pivot at the lower-left corner, 100 pixels
  // per unit) named `name`, or nothing with the reason in `error`.
  static std::optional<Sprite> Decode(std::string_view bytes, const std::string& name,
                                      std::string& error, const ImageLimits& limits = {});
  // Reads a file's bytes from `files` and decodes them (the built-in
  // resources, the UI's picture files): the same caps, the file's size
  // checked before it is read; every reason names the file.
  static std::optional<Sprite> Load(const FileSource& files, const std::string& path,
                                    std::string& error, const ImageLimits& limits = {});
};

}  // namespace cs
