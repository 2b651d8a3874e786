#pragma once
// The desktop's FileSource: files and folders on disk, read with POSIX
// calls (open, pread, stat, readdir). Holds no state: one instance serves
// every engine and thread. Paths are taken as given (absolute, or relative
// to the working folder).
#include "platform/engine/FileSource.h"

namespace cs {

class DiskFileSource final : public FileSource {
 public:
  std::unique_ptr<DataFile> Open(const std::string& path,
                                 std::string* error = nullptr) const override;
  FileFacts Stat(const std::string& path) const override;
  std::vector<std::string> List(const std::string& path) const override;
};

}  // namespace cs
