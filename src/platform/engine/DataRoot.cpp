/*
 * Settles the data folder in layers: Locate chooses between the environment and the program's
 * folder, Find turns that choice into one path, and Path keeps the result. The disk check and its
 * log line sit in Path alone.
 */
#include "platform/engine/DataRoot.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

namespace cs {
namespace fs = std::filesystem;

std::string DataRoot::Find(std::string_view overrideDir, std::string_view programFolder,
                           std::string_view relative) {
  if (!overrideDir.empty()) return std::string(overrideDir);
  if (programFolder.empty()) return std::string(relative);
  fs::path dir = fs::path(programFolder) / fs::path(relative);
  std::error_code ec;
  const fs::path clean = fs::weakly_canonical(dir, ec);
  // weakly_canonical accepts a path whose tail does not exist, so a missing folder still gets a
  // name to report. On an error the dots are folded as text: /a/bin/../data becomes /a/data.
  return (ec ? dir.lexically_normal() : clean).string();
}

std::string DataRoot::ExecutableFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

std::string DataRoot::Locate(const AppIdentity& identity, std::string_view programFolder) {
  const char* env =
      identity.dataDirVariable.empty() ? nullptr : std::getenv(identity.dataDirVariable.c_str());
  // A variable that is set but empty counts as unset.
  if (env && *env) return Find(env, "", identity.dataFromExe);
  return Find("", programFolder.empty() ? ExecutableFolder() : std::string(programFolder),
              identity.dataFromExe);
}

const std::string& DataRoot::Path() {
  if (root_.empty()) {
    // Kept even when the check below fails, so later calls return it without logging again.
    root_ = Locate(identity_, programFolder_);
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
