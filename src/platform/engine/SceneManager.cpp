/*
 * Keeps the registered scene builders and carries out the switch between scenes. A load request
 * only records a name; EndOfFrame picks the request that takes effect, and Build replaces the
 * active scene and runs its builder inside a construction bracket. One plain and one background
 * request can be held, a newer one replacing the older of its kind. A builder that throws leaves
 * an emptied scene, which the failed-build builder may then fill.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace cs {

// Drops every entry that shares the name or the index, so both stay unique. With A at 0 and B at
// 1, registering A at 1 removes both and leaves one entry.
void SceneManager::Register(std::string name, int buildIndex, SceneBuilder builder) {
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.name == name || e.buildIndex == buildIndex; }),
      entries_.end());
  entries_.push_back({std::move(name), buildIndex, std::move(builder)});
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.buildIndex < b.buildIndex; });
}

// The result points into entries_, so a later Register invalidates it.
const SceneManager::Entry* SceneManager::FindEntry(std::string_view name) const {
  for (auto& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

const SceneManager::Entry* SceneManager::FindEntry(int buildIndex) const {
  for (auto& e : entries_)
    if (e.buildIndex == buildIndex) return &e;
  return nullptr;
}

bool SceneManager::HasScene(std::string_view name) const {
  return FindEntry(name) != nullptr;
}

std::string SceneManager::NameOfIndex(int buildIndex) const {
  const Entry* e = FindEntry(buildIndex);
  return e ? e->name : std::string();
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!FindEntry(name)) {
    Log::Warning("scene '{}' is not in the build; load ignored", name);
    return false;
  }
  // Only the name is kept, and it is looked up again at the end of the frame. The last request in
  // a frame wins; a refused one leaves an earlier request standing.
  pendingName_ = std::string(name);
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  const Entry* e = FindEntry(buildIndex);
  if (!e) {
    Log::Warning("no scene has build index {}; load ignored", buildIndex);
    return false;
  }
  pendingName_ = e->name;
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  if (!FindEntry(name)) {
    Log::Warning("scene '{}' is not in the build; background load ignored", name);
    return nullptr;
  }
  // The older operation is dropped as well as marked, so EndOfFrame no longer advances it and it
  // never becomes done.
  if (pendingAsync_) pendingAsync_->abandoned_ = true;
  pendingAsync_ = std::make_shared<AsyncOperation>();
  pendingAsyncName_ = std::string(name);
  return pendingAsync_;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  const Entry* e = FindEntry(buildIndex);
  if (!e) {
    Log::Warning("no scene has build index {}; background load ignored", buildIndex);
    return nullptr;
  }
  return LoadSceneAsync(e->name);
}

bool SceneManager::EndOfFrame() {
  std::string target;
  std::shared_ptr<AsyncOperation> finishing;
  if (!pendingName_.empty()) {
    // A plain load wins over a background one still in flight.
    target = std::exchange(pendingName_, {});
    if (pendingAsync_) {
      pendingAsync_->abandoned_ = true;
      pendingAsync_.reset();
    }
  } else if (pendingAsync_) {
    auto& op = *pendingAsync_;
    // The default of 3 frames gives steps of 0.3, so progress goes 0.3, 0.6, 0.9. Rounding can
    // land just under 0.9, and the equality test below needs the exact value.
    const float step = 0.9f / static_cast<float>(asyncFrames_);
    op.progress_ = std::min(0.9f, op.progress_ + step);
    if (op.progress_ > 0.9f - 1e-4f) op.progress_ = 0.9f;  // exactly 0.9 while held
    // While activation is not allowed, the operation stays pending at 0.9 and is tested again at
    // the end of each frame.
    if (op.progress_ == 0.9f && op.allowSceneActivation) {
      target = pendingAsyncName_;
      // Emptied before Build runs, so a load requested during the build counts as a new request
      // and does not abandon this one.
      finishing = std::move(pendingAsync_);
    }
  }
  if (target.empty()) return false;
  const Entry* entry = FindEntry(target);
  // Register may have replaced the entry since the request was made; the request is then dropped.
  if (!entry) return false;
  Build(*entry);
  // Also reached after a builder threw a std::exception, because Build records that error instead
  // of passing it on.
  if (finishing) {
    finishing->progress_ = 1.0f;
    finishing->done_ = true;
  }
  return true;
}

void SceneManager::Build(const Entry& entry) {
  engine_.ReplaceActiveScene(entry.name, entry.buildIndex);
  Scene& scene = engine_.activeScene();
  lastBuildError_.clear();
  engine_.BeginConstruction();
  try {
    entry.builder(scene);
  } catch (const std::exception& e) {
    lastBuildError_ = e.what();
  }
  if (!lastBuildError_.empty()) {
    // Never play a half-built scene: drop everything the builder made.
    engine_.AbortConstruction();
    scene.TearDown();
    Log::Error("scene '{}' failed to build: {}", entry.name, lastBuildError_);
    engine_.Emit("scene_load_failed", {{"scene", entry.name}, {"reason", lastBuildError_}});
    // The panel goes into the same emptied scene, in a construction bracket of its own. If it
    // throws too, the scene is emptied again, and lastBuildError_ still holds the first error.
    if (failedBuild_) {
      engine_.BeginConstruction();
      try {
        failedBuild_(scene, lastBuildError_);
        engine_.EndConstruction();
      } catch (const std::exception& e) {
        engine_.AbortConstruction();
        scene.TearDown();
        Log::Error("the error panel of scene '{}' failed to build: {}", entry.name, e.what());
      }
    }
    // A failed build never raises sceneLoaded, even when the panel was built.
    return;
  }
  engine_.EndConstruction();
  Log::Info("scene '{}' loaded", entry.name);
  engine_.Emit("scene_loaded",
               {{"scene", entry.name}, {"build_index", std::int64_t{entry.buildIndex}}});
  sceneLoaded.Invoke(entry.name);
}

}  // namespace cs
