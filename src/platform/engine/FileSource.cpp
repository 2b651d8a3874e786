#include "platform/engine/FileSource.h"

#include <algorithm>

namespace cs {

FileRead FileSource::ReadAll(const std::string& path, std::size_t maxBytes) const {
  FileRead read;
  const FileFacts facts = Stat(path);
  if (!facts.exists) {
    read.status = FileRead::Status::Missing;
    read.reason = "it does not exist";
    return read;
  }
  if (facts.folder) {
    read.status = FileRead::Status::NotAFile;
    read.reason = "it is not a regular file";
    return read;
  }
  read.size = facts.size;
  if (facts.size > maxBytes) {
    read.status = FileRead::Status::TooLarge;
    read.reason = "it is larger than allowed";
    return read;
  }
  std::string error;
  const std::unique_ptr<DataFile> file = Open(path, &error);
  if (!file) {
    read.status = FileRead::Status::Unopened;
    read.reason = error;
    return read;
  }
  // One byte past what the size promised, so a file that grew since the
  // size was taken is still caught without being read whole. The buffer is
  // the file's size (not the limit: zeroing the limit per file would cost
  // more than the read).
  const std::size_t expected = static_cast<std::size_t>(
      std::min<std::uint64_t>(std::max(facts.size, file->size()), maxBytes));
  read.bytes.assign(expected + 1, '\0');
  std::size_t got = 0;
  while (got < read.bytes.size()) {
    const auto n = file->ReadAt(
        got, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(read.bytes.data()) + got,
                                     read.bytes.size() - got));
    if (!n) {
      read.bytes.clear();
      read.status = FileRead::Status::Failed;
      read.reason = "reading it failed";
      return read;
    }
    if (*n == 0) break;
    got += *n;
    if (got == read.bytes.size() && read.bytes.size() <= maxBytes)
      read.bytes.resize(maxBytes + 1);  // it grew: read on to just past the limit
  }
  read.bytes.resize(got);
  read.size = std::max<std::uint64_t>(read.size, got);
  if (got > maxBytes) {
    read.bytes.clear();
    read.status = FileRead::Status::TooLarge;
    read.reason = "it is larger than allowed";
    return read;
  }
  read.status = FileRead::Status::Read;
  return read;
}

}  // namespace cs
