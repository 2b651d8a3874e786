#pragma once
// The app's trips to the background and back, as SDL reports them, made the
// engine's: SDL's will-enter-background becomes Engine::BeginBackground (the
// game pauses, the store is flushed) and did-enter-foreground
// EndBackground (the game comes back paused). A phone sends these; a
// desktop does not, and tests push them with SDL_PushEvent.
//
// SDL hands the events to a watch as they are sent, before any frame reads
// the queue: a phone's app may be stopped or killed right after the
// will-enter-background, so the engine acts inside the watch when SDL sends
// it on the main thread (SDL's Android pump does, between frames). Sent
// from another thread, the event is noted and acted on at the start of the
// next frame, never while a frame runs. The GPU side (a lost context) hooks
// the same engine calls (EngineSubsystem::ApplicationPause).
//
// Installed by the program with its window; the watch goes with the engine.
#include <atomic>
#include <thread>

#include "platform/engine/EngineSubsystem.h"

union SDL_Event;

namespace cs {

class AppLifecycle final : public EngineSubsystem {
 public:
  static AppLifecycle& Install(Engine& engine);
  explicit AppLifecycle(Engine& engine);
  ~AppLifecycle() override;
  AppLifecycle(const AppLifecycle&) = delete;
  AppLifecycle& operator=(const AppLifecycle&) = delete;

  // Acts on what a watch on another thread noted.
  void BeginFrame(Engine& engine) override;

 private:
  enum Pending : int { kNone = 0, kBackground = 1, kForeground = 2 };
  static int Watch(void* self, SDL_Event* event);
  void Act(Pending what);

  Engine& engine_;
  std::thread::id mainThread_;
  std::atomic<int> pending_{kNone};  // the last one noted off the main thread
};

}  // namespace cs
