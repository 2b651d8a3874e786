#include "platform/desktop/Window.h"

#include <cstddef>
#include <cstdint>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/sdl/SdlLibrary.h"

namespace cs {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
// Loaded by Open before any window exists.
const SdlLibrary& Sdl() {
  return *SdlLibrary::Load();
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
    Log::Warning("no game window: {}", why);
    if (error) *error = why;
    return nullptr;
  };
  // Touches arrive as touch events; SDL's mouse copies of them would press
  // every button twice.
  Sdl().SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  Sdl().SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  Sdl().SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (Sdl().InitSubSystem(kSubsystems) != 0) return fail(Sdl().GetError());

  std::unique_ptr<Window> w(new Window());
  const bool es = config.api == GlApi::Es;
  w->api_ = config.api;
  const char* wanted = es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
  Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  Sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // The renderer marks the pixels a car's shadow has darkened, so each is
  // darkened once (it shares the depth buffer's 32 bits).
  Sdl().GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Sdl().GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  Sdl().GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  Sdl().GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->window_ = Sdl().CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
  if (!w->window_) {
    const std::string why = Sdl().GetError();
    w.reset();
    return fail(why);
  }
  w->context_ = Sdl().GL_CreateContext(w->window_);
  if (!w->context_) {
    const std::string why = fmt::format("no {} context: {}", wanted, Sdl().GetError());
    w.reset();
    return fail(why);
  }
  Sdl().GL_MakeCurrent(w->window_, w->context_);
  if (epoxy_is_desktop_gl() == es || epoxy_gl_version() < (es ? 30 : 33)) {
    w.reset();
    return fail(fmt::format("the GL driver offers no {} context", wanted));
  }
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  w->glRenderer_ = renderer ? renderer : "";
  w->SetVsync(config.vsync);
  w->RefreshDrawableSize();
  Log::Info("window {}x{} on {} ({}, {}), vsync {}", w->drawable_.x, w->drawable_.y,
            Sdl().GetCurrentVideoDriver(), w->glRenderer_, wanted, w->vsync_ ? "on" : "off");
  return w;
}

Window::~Window() {
  if (frameFence_) glDeleteSync(static_cast<GLsync>(frameFence_));
  if (context_) Sdl().GL_DeleteContext(context_);
  if (window_) Sdl().DestroyWindow(window_);
  // Only what Open started: the audio mixer keeps its own part of SDL.
  Sdl().QuitSubSystem(kSubsystems);
}

void Window::SetVsync(bool on) {
  vsync_ = on && Sdl().GL_SetSwapInterval(1) == 0;
  if (!vsync_) Sdl().GL_SetSwapInterval(0);
}

double Window::refreshRate() const {
  SDL_DisplayMode mode{};
  if (window_ && Sdl().GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
    return static_cast<double>(mode.refresh_rate);
  return 60.0;
}

void Window::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  Sdl().SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  RefreshDrawableSize();
}

void Window::SetIcon(const Sprite& picture) {
  const glm::ivec2 size = picture.textureSize;
  if (!picture.pixels || size.x <= 0 || size.y <= 0 ||
      picture.pixels->size() < static_cast<std::size_t>(size.x) * size.y * 4)
    return;
  // SDL reads the pixels through the surface and keeps a copy of its own.
  // Masks of the R, G, B and A bytes, in memory order, read as a 32-bit word.
  const bool little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
  SDL_Surface* surface = Sdl().CreateRGBSurfaceFrom(
      const_cast<std::uint8_t*>(picture.pixels->data()), size.x, size.y, 32, size.x * 4,
      little ? 0x000000ffu : 0xff000000u, little ? 0x0000ff00u : 0x00ff0000u,
      little ? 0x00ff0000u : 0x0000ff00u, little ? 0xff000000u : 0x000000ffu);
  if (!surface) {
    Log::Warning("window icon not set: {}", Sdl().GetError());
    return;
  }
  Sdl().SetWindowIcon(window_, surface);
  Sdl().FreeSurface(surface);
}

bool Window::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_RENDER_DEVICE_RESET) {
    // The context was lost and made anew (SDL does so on a phone when the
    // app comes back without its context): the current one is ours now,
    // and the fence went with the old one.
    void* current = Sdl().GL_GetCurrentContext();
    if (current == context_ && frameFence_) glDeleteSync(static_cast<GLsync>(frameFence_));
    if (current) context_ = current;
    frameFence_ = nullptr;
    ++contextResets_;
    Log::Info("the GL context was lost; the renderer makes its objects again");
    return true;
  }
  if (event.type != SDL_WINDOWEVENT) return false;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      RefreshDrawableSize();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (focused_) ++focusLost_;
      focused_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    default:
      break;
  }
  return true;
}

void Window::RefreshDrawableSize() {
  int w = 0, h = 0;
  Sdl().GL_GetDrawableSize(window_, &w, &h);
  if (w <= 0 || h <= 0) Sdl().GetWindowSize(window_, &w, &h);
  drawable_ = {w, h};
}

void Window::Swap() {
  Sdl().GL_SwapWindow(window_);
  // At most one frame in flight: wait for the previous frame's commands,
  // then mark this one's end. A driver whose swap does not wait (SDL's
  // offscreen driver, no vsync) would otherwise queue frame after frame and
  // its memory with them.
  if (frameFence_) {
    auto* previous = static_cast<GLsync>(frameFence_);
    glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
    glDeleteSync(previous);
  }
  frameFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void Window::Finish() {
  glFinish();
}

}  // namespace cs
