#pragma once
// One file opened to read, from whichever FileSource opened it (a folder on
// disk on the desktop; a packed asset on a phone). Reads are positioned, so
// a caller can read a header first and the rest later; one open file may be
// read from any thread, one read at a time per caller. Closed when
// destroyed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace cs {

class DataFile {
 public:
  virtual ~DataFile() = default;
  // Bytes in the file when it was opened.
  virtual std::uint64_t size() const = 0;
  // Reads up to out.size() bytes from `offset`: the count read (fewer at the
  // end of the file, 0 past it), or nullopt when the read failed.
  virtual std::optional<std::size_t> ReadAt(std::uint64_t offset,
                                            std::span<std::uint8_t> out) const = 0;
};

}  // namespace cs
