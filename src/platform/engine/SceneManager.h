#pragma once
// The build's scenes by name and build index, and the loads between them.
// Loads take effect at the end of the frame in which they were asked; a
// request for a scene the build lacks fails without effect.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Event.h"

namespace cs {

class Engine;
class Scene;

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}

  void Register(std::string name, int buildIndex, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  int sceneCountInBuildSettings() const { return static_cast<int>(entries_.size()); }
  std::string NameOfIndex(int buildIndex) const;

  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  // Null when the build lacks the scene.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  bool loadPending() const { return !pendingName_.empty() || pendingAsync_ != nullptr; }
  // Why the last scene build failed; empty after a good build.
  const std::string& lastBuildError() const { return lastBuildError_; }
  // Builds what a scene whose builder threw shows instead (the emptied scene
  // and the error are passed in): the game's error panel. Without one the
  // scene stays empty.
  using FailedBuildBuilder = std::function<void(Scene&, const std::string& error)>;
  void SetFailedBuildBuilder(FailedBuildBuilder builder) { failedBuild_ = std::move(builder); }

  // Raised after a scene has been built and awoken, with its name.
  Event<const std::string&> sceneLoaded;

  // Frames a background load takes to reach 0.9.
  void SetAsyncLoadFrames(int frames) { asyncFrames_ = frames < 1 ? 1 : frames; }

 private:
  friend class Engine;
  struct Entry {
    std::string name;
    int buildIndex;
    SceneBuilder builder;
  };
  const Entry* FindEntry(std::string_view name) const;
  const Entry* FindEntry(int buildIndex) const;
  // Called by the engine at the end of every frame. Returns true when a
  // scene switch happened.
  bool EndOfFrame();
  void Build(const Entry& entry);

  Engine& engine_;
  std::vector<Entry> entries_;
  std::string pendingName_;
  std::shared_ptr<AsyncOperation> pendingAsync_;
  std::string pendingAsyncName_;
  int asyncFrames_ = 3;
  std::string lastBuildError_;
  FailedBuildBuilder failedBuild_;
};

}  // namespace cs
