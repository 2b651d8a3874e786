#pragma once
// Where the program's data is read from: every reader of game data (levels,
// the roster, track pieces, catalogues, sounds, fonts, pictures) goes
// through the engine's one source (Application::files()), never through a
// stream or file-system call of its own, so a port swaps the backend in one
// place. DiskFileSource reads the desktop's folders; a phone's packed assets
// are another backend behind the same calls (docs/android.md).
//
// Paths are the ones the callers build today: the data folder
// (DataRoot::Path()) joined with the file's place under it, or any other
// path the backend can read. Every call is const and safe from any thread
// (sounds are read on the mixer's thread).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/DataFile.h"

namespace cs {

// What Stat found at a path.
struct FileFacts {
  bool exists = false;
  bool folder = false;
  std::uint64_t size = 0;
  // A stamp that changes when the file is rewritten (modification time in
  // nanoseconds on disk); 0 where files never change (packed assets).
  std::int64_t changed = 0;
};

// A whole file read by FileSource::ReadAll.
struct FileRead {
  enum class Status { Read, Missing, NotAFile, TooLarge, Unopened, Failed };
  Status status = Status::Failed;
  std::string bytes;       // the file, when Read
  std::uint64_t size = 0;  // the file's size as found (TooLarge: past the limit)
  std::string reason;      // why not, for a message: "it does not exist", ...
  explicit operator bool() const { return status == Status::Read; }
};

class FileSource {
 public:
  virtual ~FileSource() = default;

  // Opens `path` to read; null, with the reason in `error` when given, when
  // it is missing, a folder or cannot be opened.
  virtual std::unique_ptr<DataFile> Open(const std::string& path,
                                         std::string* error = nullptr) const = 0;
  virtual FileFacts Stat(const std::string& path) const = 0;
  // The names of what folder `path` holds (files and folders, no "." or
  // ".."), sorted; empty when it holds nothing or is no folder.
  virtual std::vector<std::string> List(const std::string& path) const = 0;

  bool Exists(const std::string& path) const { return Stat(path).exists; }
  // The whole file when it holds at most `maxBytes`. A file over the limit
  // is refused before it is read (and, should it grow while being read,
  // after at most one byte past the limit).
  FileRead ReadAll(const std::string& path, std::size_t maxBytes) const;
};

}  // namespace cs
