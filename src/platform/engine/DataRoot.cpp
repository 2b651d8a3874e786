/*
 * Settles which folder the game data is read from. Path works it out on first use, from
 * CURBSIDE_DATA_DIR or else from the executable's place, and keeps it in the static string behind
 * Current; Set replaces that string without checking the folder.
 */
#include "platform/engine/DataRoot.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

#ifndef CURBSIDE_DATA_FROM_EXE
#define CURBSIDE_DATA_FROM_EXE "../share/curbside"
#endif

namespace cs {
namespace fs = std::filesystem;

namespace {

std::string& Current() {
  static std::string root;
  return root;
}

}  // namespace

std::string DataRoot::Find(std::string_view overrideDir, std::string_view executable,
                           std::string_view relative) {
  if (!overrideDir.empty()) return std::string(overrideDir);
  if (executable.empty()) return std::string(relative);
  // From /opt/x/bin/game, "../share/curbside" gives /opt/x/share/curbside. weakly_canonical
  // accepts a path whose end does not exist; on an error the dots are folded by text alone.
  fs::path dir = fs::path(executable).parent_path() / fs::path(relative);
  std::error_code ec;
  const fs::path clean = fs::weakly_canonical(dir, ec);
  return (ec ? dir.lexically_normal() : clean).string();
}

std::string DataRoot::ExecutablePath() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

const std::string& DataRoot::Path() {
  std::string& root = Current();
  // Empty means not settled yet. A missing folder is logged but still kept, so later calls neither
  // search nor log again.
  if (root.empty()) {
    const char* env = std::getenv("CURBSIDE_DATA_DIR");
    root = Find(env ? env : "", ExecutablePath(), CURBSIDE_DATA_FROM_EXE);
    std::error_code ec;
    if (!fs::is_directory(root, ec))
      Log::Error(
          "data: no game data folder at '{}'; reinstall the game or set CURBSIDE_DATA_DIR to "
          "the folder holding levels/, cars/, track/ and sounds/",
          root);
  }
  return root;
}

void DataRoot::Set(std::string folder) {
  Current() = std::move(folder);
}

}  // namespace cs
