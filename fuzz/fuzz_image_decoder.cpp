// libFuzzer target for the picture decoder: arbitrary bytes are decoded
// within small caps. Nothing or a picture of the size its header gave is
// fine; a crash, a leak or a sanitizer report is a bug.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/image/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cs::ImageLimits limits;
  limits.maxBytes = 256 * 1024;
  limits.maxSide = 512;
  limits.maxPixels = 256 * 256;
  std::string error;
  auto sprite = cs::ImageDecoder::Decode(
      std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", error, limits);
  if (sprite && (!sprite->pixels ||
                 sprite->pixels->size() != static_cast<std::size_t>(sprite->textureSize.x) *
                                               static_cast<std::size_t>(sprite->textureSize.y) * 4))
    std::abort();
  return 0;
}
