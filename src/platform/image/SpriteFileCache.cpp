/*
 * Turns a picture name into decoded pixels by trying candidate paths in order and keeping the
 * outcome, good or bad, under that name. Find does the file work on the first call for a name and
 * answers later ones from the map, which Error also reads. Nothing here erases an entry, so a file
 * that turns up after a failed look-up is not noticed.
 */
#include "platform/image/SpriteFileCache.h"

#include <utility>

#include "platform/engine/Log.h"

namespace cs {

SpriteFileCache::SpriteFileCache(std::shared_ptr<const FileSource> files, std::string assetDir,
                                 ImageLimits limits)
    : files_(std::move(files)), assetDir_(std::move(assetDir)), limits_(limits) {}

std::vector<std::string> SpriteFileCache::Candidates(const std::string& name) const {
  std::vector<std::string> out;
  if (name.empty()) return out;
  out.push_back(name);
  if (!assetDir_.empty()) {
    out.push_back(assetDir_ + "/" + name);
    out.push_back(assetDir_ + "/pictures/" + name);
    out.push_back(assetDir_ + "/pictures/" + name + ".png");
  }
  return out;
}

const Sprite* SpriteFileCache::Find(const std::string& name) {
  if (auto it = entries_.find(name); it != entries_.end())
    return it->second.sprite ? &*it->second.sprite : nullptr;
  // Made before loading, so a failure is remembered too. Map nodes do not move, so returned
  // pointers survive later insertions.
  Entry& entry = entries_[name];
  std::string tried;
  for (const std::string& path : Candidates(name)) {
    if (!files_->Exists(path)) continue;
    std::string error;
    if (auto sprite = ImageDecoder::Load(*files_, path, error, limits_)) {
      sprite->name = name;
      entry.sprite = std::move(sprite);
      return &*entry.sprite;
    }
    // A file that exists but fails to decode does not end the search.
    tried += (tried.empty() ? "" : "; ") + error;
  }
  entry.error = tried.empty() ? "no file of that name (looked under '" + assetDir_ + "')" : tried;
  Log::Warning("UI picture '{}' not shown: {}", name, entry.error);
  return nullptr;
}

std::string SpriteFileCache::Error(const std::string& name) const {
  const auto it = entries_.find(name);
  return it == entries_.end() ? std::string() : it->second.error;
}

}  // namespace cs
