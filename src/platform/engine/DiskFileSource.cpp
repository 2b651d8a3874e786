/*
 * Reads files and folders through POSIX calls. Open hands its descriptor to a DiskFile, which owns
 * it from then on, while Stat and List work from the path and leave nothing open. Failures come
 * back as values: null and an optional reason, default facts, or no names.
 */
#include "platform/engine/DiskFileSource.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace cs {

namespace {

// A file descriptor open for reading, closed with the object.
class DiskFile final : public DataFile {
 public:
  DiskFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~DiskFile() override { ::close(fd_); }
  DiskFile(const DiskFile&) = delete;
  DiskFile& operator=(const DiskFile&) = delete;

  std::uint64_t size() const override { return size_; }
  // pread takes its own offset and leaves the descriptor's position alone, so callers sharing the
  // file do not move each other's place.
  std::optional<std::size_t> ReadAt(std::uint64_t offset,
                                    std::span<std::uint8_t> out) const override {
    std::size_t got = 0;
    // One pread may return less than asked. With 100 bytes wanted and 60 left, the first call
    // gives 60, the next gives 0, and the answer is 60.
    while (got < out.size()) {
      const ssize_t n =
          ::pread(fd_, out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
      if (n < 0) {
        if (errno == EINTR) continue;
        return std::nullopt;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    return got;
  }

 private:
  int fd_;
  std::uint64_t size_;
};

}  // namespace

std::unique_ptr<DataFile> DiskFileSource::Open(const std::string& path, std::string* error) const {
  auto fail = [&](std::string why) -> std::unique_ptr<DataFile> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a FIFO must not block
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return fail("it does not exist");
    return fail(fmt::format("it cannot be opened ({})", std::strerror(errno)));
  }
  struct stat facts {};
  // Asked of the open descriptor, not the path, so the facts belong to the file that will be read.
  // A folder can be opened read-only and is turned away here.
  if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) {
    ::close(fd);
    return fail("it is not a regular file");
  }
  return std::make_unique<DiskFile>(fd, static_cast<std::uint64_t>(facts.st_size));
}

FileFacts DiskFileSource::Stat(const std::string& path) const {
  FileFacts out;
  struct stat facts {};
  if (path.empty() || ::stat(path.c_str(), &facts) != 0) return out;
  out.exists = true;
  out.folder = S_ISDIR(facts.st_mode);
  out.size = S_ISREG(facts.st_mode) ? static_cast<std::uint64_t>(facts.st_size) : 0;
  // Nanoseconds in one number: 2 s and 5 ns give 2000000005.
  out.changed = static_cast<std::int64_t>(facts.st_mtim.tv_sec) * 1000000000 +
                static_cast<std::int64_t>(facts.st_mtim.tv_nsec);
  return out;
}

std::vector<std::string> DiskFileSource::List(const std::string& path) const {
  std::vector<std::string> names;
  DIR* folder = path.empty() ? nullptr : ::opendir(path.c_str());
  if (!folder) return names;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    names.emplace_back(name);
  }
  ::closedir(folder);
  // readdir promises no order; sorting makes the list repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace cs
