#pragma once
// The clips an engine has loaded, by path: building a scene again does not
// read its sounds again. Owned by the engine (a subsystem without frame
// hooks, made on first use), so each engine has its own; the clips live as
// long as the engine, or as the last source that holds one. The game's sounds
// are a few hundred kilobytes. Main thread only.
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/EngineSubsystem.h"

namespace cs {

class Engine;

class AudioClipCache final : public EngineSubsystem {
 public:
  // The engine's cache, made on first use; it reads through the engine's
  // file source (Application::files()).
  static AudioClipCache& Of(Engine& engine);
  explicit AudioClipCache(std::shared_ptr<const FileSource> files) : files_(std::move(files)) {}

  // The clip of the file at `path` (AudioClip::Load), read at the first ask
  // only. A file that could not be read is not kept: the next ask tries
  // again (and logs again).
  AudioClipPtr Load(const std::string& path);
  // Files read so far (tests).
  std::size_t size() const { return loaded_.size(); }

 private:
  std::shared_ptr<const FileSource> files_;
  std::map<std::string, AudioClipPtr> loaded_;
};

}  // namespace cs
