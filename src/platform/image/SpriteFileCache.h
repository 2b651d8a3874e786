#pragma once
// The pictures that sprites name without carrying pixels: read from files
// and decoded once each, through ImageDecoder and its caps, then kept for the
// cache's owner's life (the UI renderer's, which uploads each one once).
//
// A name is looked for as it is, under the asset folder, under its pictures/
// folder, and there with ".png" added; the first file that decodes wins. A
// name that finds no picture is remembered as such, and why is written to
// the engine log once, as a warning naming every file tried.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/ImageDecoder.h"
#include "platform/ui/Sprite.h"

namespace cs {

class SpriteFileCache {
 public:
  // Reads through `files`, kept for the cache's life.
  SpriteFileCache(std::shared_ptr<const FileSource> files, std::string assetDir,
                  ImageLimits limits = {});

  // The decoded picture named `name` (RGBA pixels, rows from the top), or
  // null when no file gave one.
  const Sprite* Find(const std::string& name);
  // Why `name` gave no picture; empty when it did or was not looked up.
  std::string Error(const std::string& name) const;
  // The files looked at for `name`, in order.
  std::vector<std::string> Candidates(const std::string& name) const;
  // Names looked up (each decoded at most once).
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::optional<Sprite> sprite;
    std::string error;
  };
  std::shared_ptr<const FileSource> files_;
  std::string assetDir_;
  ImageLimits limits_;
  std::map<std::string, Entry> entries_;
};

}  // namespace cs
