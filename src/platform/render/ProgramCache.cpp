#include "platform/render/ProgramCache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

#include "platform/engine/Log.h"

namespace cs {

namespace fs = std::filesystem;

namespace {

constexpr char kTag[4] = {'C', 'S', 'P', 'B'};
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
static_assert(sizeof(Header) == 32);

std::uint64_t Fnv1a(std::uint64_t h, std::string_view bytes) {
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

constexpr std::uint64_t kFnvBasis = 1469598103934665603ull;

// A second, independent hash of the same text (FNV-1a from another start,
// then mixed), so two keys that share a file name are still told apart.
std::uint64_t Check(std::string_view a, std::string_view b, std::string_view c) {
  std::uint64_t h = 0x9e3779b97f4a7c15ull;
  for (std::string_view part : {a, b, c}) h = Fnv1a(h ^ part.size(), part);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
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
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;  // not kept yet
  auto reject = [&](const char* why) -> unsigned {
    ++counts_.rejected;
    Log::Warning("renderer: the kept program {} {}; compiling it again", path.string(), why);
    return 0;
  };
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return reject("is cut short");
  if (std::memcmp(h.tag, kTag, sizeof kTag) != 0 || h.version != kFormatVersion)
    return reject("is not one of ours");
  if (h.check != key.check) return reject("belongs to other sources");
  if (h.length == 0 || h.length > kMaxBinary) return reject("is damaged");
  std::vector<char> binary(h.length);
  if (!in.read(binary.data(), static_cast<std::streamsize>(binary.size())))
    return reject("is cut short");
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
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".bin") continue;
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
  fs::path temporary = path;
  temporary += ".tmp" + std::to_string(::getpid());
  auto give_up = [&](const std::string& why) {
    enabled_ = false;
    std::error_code ignored;
    fs::remove(temporary, ignored);
    Log::Warning(
        "renderer: cannot keep compiled programs in {} ({}); they are compiled at every "
        "start. Make the folder writable to start faster.",
        folder_.string(), why);
  };
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) return give_up(ec.message());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(binary.data(), static_cast<std::streamsize>(binary.size()));
    out.close();
    if (!out) return give_up("cannot write " + temporary.string());
  }
  fs::rename(temporary, path, ec);
  if (ec) return give_up(ec.message());
  ++counts_.stored;
}

}  // namespace cs
