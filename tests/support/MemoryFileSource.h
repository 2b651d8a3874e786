#pragma once
// A FileSource over files held in memory, as a phone's packed assets are:
// no folder on disk behind it. Tests fill it (Add, or AddTree to copy a
// folder of the disk under another name) and read back which paths were
// asked for. Folders are implied by the files under them.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/FileSource.h"

namespace curbside::testing {

class MemoryFileSource final : public cs::FileSource {
 public:
  void Add(const std::string& path, std::string bytes) { files_[path] = std::move(bytes); }
  // Every file under `folder` on disk, as `asPath`/<its place under folder>.
  void AddTree(const std::filesystem::path& folder, const std::string& asPath) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::follow_directory_symlink)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      Add(asPath + "/" + entry.path().lexically_relative(folder).generic_string(),
          std::string(std::istreambuf_iterator<char>(in), {}));
    }
  }
  // The paths opened so far (Open, ReadAll).
  std::set<std::string> opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
  }

  std::unique_ptr<cs::DataFile> Open(const std::string& path,
                                     std::string* error = nullptr) const override {
    const auto it = files_.find(path);
    if (it == files_.end()) {
      if (error) *error = "it does not exist";
      return nullptr;
    }
    {
      std::lock_guard lock(mutex_);
      opened_.insert(path);
    }
    return std::make_unique<File>(it->second);
  }
  cs::FileFacts Stat(const std::string& path) const override {
    cs::FileFacts facts;
    if (const auto it = files_.find(path); it != files_.end()) {
      facts.exists = true;
      facts.size = it->second.size();
    } else if (!List(path).empty()) {
      facts.exists = facts.folder = true;
    }
    return facts;
  }
  std::vector<std::string> List(const std::string& path) const override {
    std::set<std::string> names;
    const std::string prefix = path + "/";
    for (auto it = files_.lower_bound(prefix); it != files_.end(); ++it) {
      if (it->first.compare(0, prefix.size(), prefix) != 0) break;
      const std::string rest = it->first.substr(prefix.size());
      names.insert(rest.substr(0, rest.find('/')));
    }
    return {names.begin(), names.end()};
  }

 private:
  class File final : public cs::DataFile {
   public:
    explicit File(const std::string& bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::optional<std::size_t> ReadAt(std::uint64_t offset,
                                      std::span<std::uint8_t> out) const override {
      if (offset >= bytes_.size()) return 0;
      const std::size_t n = std::min<std::size_t>(out.size(), bytes_.size() - offset);
      std::memcpy(out.data(), bytes_.data() + offset, n);
      return n;
    }

   private:
    const std::string& bytes_;  // the source's copy, which outlives its files
  };

  std::map<std::string, std::string> files_;
  mutable std::mutex mutex_;
  mutable std::set<std::string> opened_;
};

}  // namespace curbside::testing
