/*
 * Watches SDL's event stream for two app events and passes each to Act, directly from Watch on the
 * constructing thread or through pending_ and the next BeginFrame from another.
 */
#include "platform/desktop/AppLifecycle.h"

#include <SDL2/SDL.h>

#include "platform/engine/Engine.h"
#include "platform/sdl/SdlLibrary.h"

namespace cs {

AppLifecycle& AppLifecycle::Install(Engine& engine) {
  return engine.AddSubsystem(std::make_unique<AppLifecycle>(engine));
}

// The constructing thread is taken as the main one, so construct this there.
AppLifecycle::AppLifecycle(Engine& engine)
    : engine_(engine), mainThread_(std::this_thread::get_id()) {
  SdlLibrary::Load()->AddEventWatch(&AppLifecycle::Watch, this);
}

AppLifecycle::~AppLifecycle() {
  // SDL removes a watch by matching both callback and pointer; left in, it would call into a
  // destroyed object.
  SdlLibrary::Load()->DelEventWatch(&AppLifecycle::Watch, this);
}

int AppLifecycle::Watch(void* self, SDL_Event* event) {
  auto& lifecycle = *static_cast<AppLifecycle*>(self);
  Pending what = kNone;
  if (event->type == SDL_APP_WILLENTERBACKGROUND) what = kBackground;
  if (event->type == SDL_APP_DIDENTERFOREGROUND) what = kForeground;
  if (what == kNone) return 1;
  // pending_ holds one value: background then foreground before the next frame leaves only
  // kForeground.
  if (std::this_thread::get_id() == lifecycle.mainThread_)
    lifecycle.Act(what);
  else
    lifecycle.pending_.store(what);
  return 1;  // the event stays in the queue (a watch's answer is ignored)
}

void AppLifecycle::BeginFrame(Engine& /*engine*/) {
  // Reading and clearing in one atomic step keeps an event stored meanwhile from being lost.
  const int what = pending_.exchange(kNone);
  if (what != kNone) Act(static_cast<Pending>(what));
}

void AppLifecycle::Act(Pending what) {
  if (what == kBackground)
    engine_.BeginBackground();
  else
    engine_.EndBackground();
}

}  // namespace cs
