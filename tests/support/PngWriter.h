#pragma once
// stb's PNG writer, for tests that make pictures to decode, and EncodePng on
// top of it. Each including file gets its own private copy of the writer's
// functions (and so of EncodePng, which calls them).
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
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
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace curbside::testing {
namespace {

// The PNG file bytes of a w x h picture of RGBA pixels, rows from the top.
[[maybe_unused]] std::string EncodePng(int w, int h, const std::vector<unsigned char>& rgba) {
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
      },
      &out, w, h, 4, rgba.data(), w * 4);
  return out;
}

}  // namespace
}  // namespace curbside::testing
