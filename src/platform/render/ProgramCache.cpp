#include "platform/render/ProgramCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

#include "platform/engine/Log.h"

namespace cs {

namespace fs = std::filesystem;

namespace {

constexpr char kTag[4] = {'C', 'S', 'P', 'B'};
// Raise this when Header or the meaning of its fields changes; Load then rejects older files
// instead of misreading them.
constexpr std::uint32_t kFormatVersion = 1;
// No program of ours comes near this; a length beyond it is damage.
constexpr std::uint32_t kMaxBinary = 16u << 20;

struct Header {
  char tag[4];
  std::uint32_t version;
  std::uint64_t check;
  std::uint32_t format;  // the driver's binary format
  std::uint32_t length;  // bytes of binary after the header
  std::uint64_t sum;     // FNV-1a of those bytes
};
// The header is written and read as raw memory, so its size must not drift: 4 + 4 + 8 + 4 + 4 + 8
// = 32, with no padding.
static_assert(sizeof(Header) == 32);

// Takes the running hash as an argument, so calls can be chained over several pieces as if they
// were one text.
std::uint64_t Fnv1a(std::uint64_t h, std::string_view bytes) {
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

constexpr std::uint64_t kFnvBasis = 1469598103934665603ull;

// A second, independent hash of the same text (FNV-1a from another start,
// then mixed), so two keys that share a file name are still told apart.
std::uint64_t Check(std::string_view a, std::string_view b, std::string_view c) {
  std::uint64_t h = 0x9e3779b97f4a7c15ull;
  // Mixing in each length marks where a part ends, so text moved from one source to the other
  // changes the hash.
  for (std::string_view part : {a, b, c}) h = Fnv1a(h ^ part.size(), part);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

// The name of a kept program: 16 lowercase hex digits and ".bin".
bool IsProgramFileName(const std::string& name) {
  if (name.size() != 20 || name.compare(16, 4, ".bin") != 0) return false;
  return std::all_of(name.begin(), name.begin() + 16,
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A file descriptor closed when it goes.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Opens a kept file for reading without ever waiting or following a link:
// a FIFO or a device there would otherwise block the start, a link would
// read someone else's file. -1 with `why` set for anything but a regular
// file of ours to read; -1 with `why` empty when there is no file.
int OpenRegular(const fs::path& path, std::string& why) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno != ENOENT) why = errno == ELOOP ? "is a link" : std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    why = "is not a regular file";
    return -1;
  }
  return fd.release();
}

// Reads exactly `size` bytes; false when the file ends first or fails.
bool ReadAll(int fd, void* into, std::size_t size) {
  auto* at = static_cast<char*>(into);
  while (size > 0) {
    const ssize_t n = ::read(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const void* from, std::size_t size) {
  const auto* at = static_cast<const char*>(from);
  while (size > 0) {
    const ssize_t n = ::write(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// True for a regular file with our name pattern and our header's tag and
// version: what Prune may remove.
bool IsKeptProgram(const fs::path& path) {
  if (!IsProgramFileName(path.filename().string())) return false;
  std::string why;
  Fd fd(OpenRegular(path, why));
  if (fd.get() < 0) return false;
  Header h{};
  return ReadAll(fd.get(), &h, sizeof h) && std::memcmp(h.tag, kTag, sizeof kTag) == 0 &&
         h.version == kFormatVersion;
}

std::string GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "";
}

}  // namespace

ProgramCache::ProgramCache(fs::path folder) : folder_(std::move(folder)) {
  if (folder_.empty()) return;
  // ES 3.0 has program binaries; desktop GL from 4.1 or with the extension.
  if (epoxy_is_desktop_gl() && epoxy_gl_version() < 41 &&
      !epoxy_has_gl_extension("GL_ARB_get_program_binary"))
    return;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  if (formats <= 0) {
    Log::Info(
        "renderer: this driver hands out no program binaries; programs are compiled at "
        "every start");
    return;
  }
  Prune(folder_, kMostFiles);
  driver_ = GlString(GL_VENDOR) + "\n" + GlString(GL_RENDERER) + "\n" + GlString(GL_VERSION) +
            "\n" + GlString(GL_SHADING_LANGUAGE_VERSION);
  enabled_ = true;
}

fs::path ProgramCache::DefaultFolderFor(std::string_view folderName, std::string_view xdgCacheHome,
                                        std::string_view home) {
  if (folderName.empty()) return {};  // a program without a folder: no cache
  if (!xdgCacheHome.empty() && fs::path(xdgCacheHome).is_absolute())
    return fs::path(xdgCacheHome) / folderName / "programs";
  if (!home.empty() && fs::path(home).is_absolute())
    return fs::path(home) / ".cache" / folderName / "programs";
  return {};  // nowhere sensible: no cache
}

fs::path ProgramCache::DefaultFolder(std::string_view folderName) {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  return DefaultFolderFor(folderName, xdg ? xdg : "", home ? home : "");
}

ProgramCache::Key ProgramCache::KeyOf(std::string_view vertexSource,
                                      std::string_view fragmentSource) const {
  std::uint64_t name = kFnvBasis;
  // The zero bytes keep "ab" + "c" apart from "a" + "bc". Their length is given explicitly because
  // a plain "\0" would convert to an empty view.
  for (std::string_view part : {vertexSource, std::string_view("\0", 1), fragmentSource,
                                std::string_view("\0", 1), std::string_view(driver_)})
    name = Fnv1a(name, part);
  return {name, Check(vertexSource, fragmentSource, driver_)};
}

fs::path ProgramCache::PathOf(const Key& key) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(key.name));
  return folder_ / name;
}

unsigned ProgramCache::Load(std::string_view vertexSource, std::string_view fragmentSource) {
  if (!enabled_) return 0;
  const Key key = KeyOf(vertexSource, fragmentSource);
  const fs::path path = PathOf(key);
  auto reject = [&](std::string_view why) -> unsigned {
    ++counts_.rejected;
    Log::Warning("renderer: the kept program {} {}; compiling it again", path.string(), why);
    return 0;
  };
  std::string why;
  Fd in(OpenRegular(path, why));
  if (in.get() < 0) return why.empty() ? 0 : reject(why);  // no file: not kept yet
  Header h{};
  if (!ReadAll(in.get(), &h, sizeof h)) return reject("is cut short");
  if (std::memcmp(h.tag, kTag, sizeof kTag) != 0 || h.version != kFormatVersion)
    return reject("is not one of ours");
  if (h.check != key.check) return reject("belongs to other sources");
  if (h.length == 0 || h.length > kMaxBinary) return reject("is damaged");
  std::vector<char> binary(h.length);
  if (!ReadAll(in.get(), binary.data(), binary.size())) return reject("is cut short");
  if (Fnv1a(kFnvBasis, std::string_view(binary.data(), binary.size())) != h.sum)
    return reject("is damaged");
  const GLuint program = glCreateProgram();
  glProgramBinary(program, h.format, binary.data(), static_cast<GLsizei>(binary.size()));
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    glDeleteProgram(program);
    return reject("was refused by the driver");
  }
  ++counts_.loaded;
  // Used now: the last to go when the folder is cut back.
  std::error_code ignored;
  fs::last_write_time(path, fs::file_time_type::clock::now(), ignored);
  return program;
}

int ProgramCache::Prune(const fs::path& folder, int most) {
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> files;
  // Only files this cache wrote: its name pattern and its header. Whatever
  // else shares the folder (a folder chosen by hand may hold anything) stays.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsKeptProgram(it->path())) continue;
    std::error_code timeError;
    const auto when = fs::last_write_time(it->path(), timeError);
    if (!timeError) files.emplace_back(when, it->path());
  }
  if (static_cast<int>(files.size()) <= most) return 0;
  std::sort(files.begin(), files.end());
  const std::size_t drop = files.size() - static_cast<std::size_t>(most / 2);
  int removed = 0;
  for (std::size_t i = 0; i < drop; ++i)
    if (fs::remove(files[i].second, ec)) ++removed;
  Log::Info("renderer: {} kept programs not used lately were removed from {}", removed,
            folder.string());
  return removed;
}

void ProgramCache::PrepareToStore(unsigned program) const {
  if (enabled_) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void ProgramCache::Store(std::string_view vertexSource, std::string_view fragmentSource,
                         unsigned program) {
  if (!enabled_) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0 || static_cast<std::uint32_t>(length) > kMaxBinary) return;
  std::vector<char> binary(static_cast<std::size_t>(length));
  GLsizei written = 0;
  GLenum format = 0;
  glGetProgramBinary(program, length, &written, &format, binary.data());
  if (written <= 0) return;
  binary.resize(static_cast<std::size_t>(written));

  const Key key = KeyOf(vertexSource, fragmentSource);
  Header h{};
  std::memcpy(h.tag, kTag, sizeof kTag);
  h.version = kFormatVersion;
  h.check = key.check;
  h.format = format;
  h.length = static_cast<std::uint32_t>(binary.size());
  h.sum = Fnv1a(kFnvBasis, std::string_view(binary.data(), binary.size()));

  const fs::path path = PathOf(key);
  fs::path temporary;
  auto give_up = [&](const std::string& why) {
    enabled_ = false;
    std::error_code ignored;
    if (!temporary.empty()) fs::remove(temporary, ignored);
    Log::Warning(
        "renderer: cannot keep compiled programs in {} ({}); they are compiled at every "
        "start. Make the folder writable to start faster.",
        folder_.string(), why);
  };
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) return give_up(ec.message());
  {
    // A new file of a name nobody can guess, never one that is there already
    // and never through a link: whatever was planted at the name is left
    // alone.
    std::random_device entropy;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
      char suffix[32];
      std::snprintf(suffix, sizeof suffix, ".tmp-%08x%08x", entropy(), entropy());
      temporary = path;
      temporary += suffix;
      fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
      const std::string why = std::strerror(errno);
      temporary.clear();  // not ours: never removed
      return give_up("cannot make a file there: " + why);
    }
    Fd out(fd);
    const bool whole =
        WriteAll(out.get(), &h, sizeof h) && WriteAll(out.get(), binary.data(), binary.size());
    if (!whole || ::close(out.release()) != 0) return give_up("cannot write " + temporary.string());
  }
  fs::rename(temporary, path, ec);
  if (ec) return give_up(ec.message());
  ++counts_.stored;
}

}  // namespace cs
