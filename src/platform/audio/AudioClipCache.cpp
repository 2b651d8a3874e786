/*
 * Keeps one clip per path for an engine and hands it out again at later asks; paths are compared
 * exactly as spelled.
 */
#include "platform/audio/AudioClipCache.h"

#include "platform/engine/Engine.h"

namespace cs {

AudioClipCache& AudioClipCache::Of(Engine& engine) {
  return engine.GetOrAddSubsystem<AudioClipCache>(engine.application().sharedFiles());
}

AudioClipPtr AudioClipCache::Load(const std::string& path) {
  if (auto it = loaded_.find(path); it != loaded_.end()) return it->second;
  AudioClipPtr clip = AudioClip::Load(files_, path);
  if (clip) loaded_.emplace(path, clip);
  return clip;
}

}  // namespace cs
