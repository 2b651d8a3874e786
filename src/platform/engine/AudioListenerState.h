#pragma once
// The engine's global audio state, owned by the Engine for its whole life:
// listener volume (0..1) and pause. The audio system applies it each frame.

namespace cs {

struct AudioListenerState {
  float volume = 1.0f;
  bool pause = false;
};

}  // namespace cs
