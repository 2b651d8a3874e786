#include "platform/engine/DataRoot.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

namespace cs {
namespace fs = std::filesystem;

std::string DataRoot::Find(std::string_view overrideDir, std::string_view executable,
                           std::string_view relative) {
  if (!overrideDir.empty()) return std::string(overrideDir);
  if (executable.empty()) return std::string(relative);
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

std::string DataRoot::Locate(const AppIdentity& identity) {
  const char* env =
      identity.dataDirVariable.empty() ? nullptr : std::getenv(identity.dataDirVariable.c_str());
  return Find(env ? env : "", ExecutablePath(), identity.dataFromExe);
}

const std::string& DataRoot::Path() {
  if (root_.empty()) {
    root_ = Locate(identity_);
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) {
      std::string fix = identity_.dataDirVariable.empty()
                            ? std::string("point the program at its data folder")
                            : "set " + identity_.dataDirVariable + " to the folder";
      if (!identity_.dataContents.empty()) fix += " holding " + identity_.dataContents;
      Log::Error("data: no game data folder at '{}'; reinstall the game or {}", root_, fix);
    }
  }
  return root_;
}

}  // namespace cs
