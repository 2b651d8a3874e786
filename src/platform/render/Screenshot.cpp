/*
 * Turns a frame's RGB bytes into a PNG on disk and reports whether it got there. The pixels are
 * checked against the size, encoded into a memory buffer, and only then is the target opened, so a
 * bad frame or failed encoding leaves an existing file untouched. Each failure logs its own
 * message and returns false.
 */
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

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/engine/Log.h"

namespace cs {

bool Screenshot::WritePng(const std::string& path, glm::ivec2 size,
                          const std::vector<std::uint8_t>& rgb) {
  // A 4x2 frame needs 4 * 2 * 3 = 24 bytes. A negative side wraps to a huge value here, but the
  // sign tests below reject it whatever the product.
  const auto need = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 3;
  if (size.x <= 0 || size.y <= 0 || rgb.size() < need) {
    Log::Error("screenshot: no frame to write");
    return false;
  }
  // Encoded in memory, then written with every step checked: stb's own file
  // writer ignores failed writes, so a full disk or a path like /proc/version
  // would pass for a written picture.
  std::vector<unsigned char> png;
  // Appends rather than assigns, so the picture stays whole however many pieces the encoder hands
  // over.
  auto append = [](void* context, void* data, int bytes) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* first = static_cast<const unsigned char*>(data);
    out->insert(out->end(), first, first + bytes);
  };
  // The last argument is the row stride: rows are packed with no padding.
  if (!stbi_write_png_to_func(append, &png, size.x, size.y, 3, rgb.data(), size.x * 3)) {
    Log::Error("screenshot: could not encode the frame");
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    Log::Error("screenshot: cannot open '{}' for writing ({}); give a writable file path", path,
               std::strerror(errno));
    return false;
  }
  // fwrite may only fill stdio's buffer; fflush hands it to the kernel and fsync brings out errors
  // from the device.
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size() &&
                       std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  // Saved before fclose, which can overwrite errno.
  const int writeErrno = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    Log::Error("screenshot: writing '{}' failed ({}); give a writable file path with free space",
               path, std::strerror(written ? errno : writeErrno));
    return false;
  }
  Log::Info("screenshot written to {} ({}x{})", path, size.x, size.y);
  return true;
}

}  // namespace cs
