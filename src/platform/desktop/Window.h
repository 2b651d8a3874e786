#pragma once
// The game's desktop window and its OpenGL context: 3.3 core, or ES 3.0 as a
// phone has (WindowConfig::api; SDL2 video, functions loaded by epoxy). One per process; it owns
// SDL's video and game controller subsystems while it lives and leaves the rest of SDL (the audio
// mixer's) alone. The engine's UI lays out on its drawable size: the input layer (InputSystem)
// hands it over on every frame.
//
// Works on a desktop, under Xvfb and with SDL_VIDEODRIVER=offscreen (EGL),
// where the drawable is a plain off-screen surface.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/desktop/GlApi.h"
#include "platform/ui/Sprite.h"

struct SDL_Window;
union SDL_Event;

namespace cs {

struct WindowConfig {
  std::string title{};  // the program's name (AppIdentity::productName)
  int width = 1280;     // pixels
  int height = 720;     // pixels
  bool hidden = false;  // tests and benchmarks draw without showing a window
  bool vsync = true;    // swap at the display's rate where the driver allows it
  bool resizable = true;
  GlApi api = GlApi::Desktop;  // the context's API
};

class Window {
 public:
  // Opens the window and its GL context; null (with a log line and the
  // reason in `error`) when there is no display or no usable GL 3.3 (ES 3.0).
  static std::unique_ptr<Window> Open(const WindowConfig& config, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drawable pixels (what the GL viewport and the UI use).
  glm::ivec2 drawableSize() const { return drawable_; }
  // Whether the driver accepted a swap interval of 1.
  bool vsyncActive() const { return vsync_; }
  // The refresh rate of the display the window is on, Hz (60 where the
  // driver does not say: the offscreen driver, some virtual displays).
  double refreshRate() const;
  bool fullscreen() const { return fullscreen_; }
  bool focused() const { return focused_; }
  // The GL renderer string, for logs and benchmark labels.
  const std::string& glRenderer() const { return glRenderer_; }
  // The API of the context.
  GlApi api() const { return api_; }
  // How many times the GL context was lost and made anew since the window
  // opened (SDL's device-reset event: a phone's app back from the
  // background). Every GL object of the old context is gone; the renderer
  // makes its own again when this moves on.
  int contextResets() const { return contextResets_; }

  void ToggleFullscreen();
  // The picture the desktop shows for the window (title bar, task switcher);
  // RGBA pixels, copied by SDL. A picture without pixels changes nothing.
  void SetIcon(const Sprite& picture);
  // Swap interval 0 (benchmarks) or 1.
  void SetVsync(bool on);
  // Reacts to window events (resize, focus) and the loss of the GL context;
  // returns true when it used one.
  // Focus changes are reported through focusLostCount() for the input layer.
  bool HandleEvent(const SDL_Event& event);
  // Times the window lost the keyboard focus since it opened.
  int focusLostCount() const { return focusLost_; }

  // Shows the frame drawn; first waits until the frame before it is done,
  // so the driver never holds more than one frame in flight.
  void Swap();
  // Waits until the GL has finished every command given (benchmarks time
  // whole frames with it; drivers may otherwise queue several).
  void Finish();

 private:
  Window() = default;
  void RefreshDrawableSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;     // SDL_GLContext
  void* frameFence_ = nullptr;  // GLsync: the end of the last frame swapped
  glm::ivec2 drawable_{0};
  bool vsync_ = false;
  bool fullscreen_ = false;
  bool focused_ = true;
  int focusLost_ = 0;
  int contextResets_ = 0;
  GlApi api_ = GlApi::Desktop;
  std::string glRenderer_;
};

}  // namespace cs
