#pragma once
// SDL2, opened at run time on first use (by the window, the sound mixer and
// the font renderer), so that a headless run maps neither SDL nor the
// display and sound libraries it pulls in. Each function the engine calls is a
// member named without its "SDL_" prefix: `sdl->CreateWindow(...)`.
#include <string>

#include <SDL2/SDL.h>

// The SDL functions the engine calls.
#define CS_SDL_FUNCTIONS(X)       \
  X(GetError)                     \
  X(SetHint)                      \
  X(SetHintWithPriority)          \
  X(ResetHint)                    \
  X(InitSubSystem)                \
  X(QuitSubSystem)                \
  X(GetCurrentVideoDriver)        \
  X(GetCurrentAudioDriver)        \
  X(OpenAudioDevice)              \
  X(CloseAudioDevice)             \
  X(PauseAudioDevice)             \
  X(LockAudioDevice)              \
  X(UnlockAudioDevice)            \
  X(CreateWindow)                 \
  X(DestroyWindow)                \
  X(GetWindowSize)                \
  X(GetWindowDisplayMode)         \
  X(SetWindowFullscreen)          \
  X(GL_SetAttribute)              \
  X(GL_CreateContext)             \
  X(GL_DeleteContext)             \
  X(GL_MakeCurrent)               \
  X(GL_GetCurrentWindow)          \
  X(GL_GetDrawableSize)           \
  X(GL_SetSwapInterval)           \
  X(GL_SwapWindow)                \
  X(PollEvent)                    \
  X(NumJoysticks)                 \
  X(IsGameController)             \
  X(GameControllerOpen)           \
  X(GameControllerClose)          \
  X(GameControllerName)           \
  X(GameControllerGetAxis)        \
  X(GameControllerGetButton)      \
  X(GameControllerGetJoystick)    \
  X(JoystickInstanceID)           \
  X(GameControllerRumble)         \
  X(GameControllerHasRumble)      \
  X(GameControllerFromInstanceID) \
  X(JoystickAttachVirtualEx)      \
  X(JoystickDetachVirtual)        \
  X(JoystickSetVirtualButton)     \
  X(JoystickSetVirtualAxis)       \
  X(JoystickGetDeviceInstanceID)  \
  X(NumSensors)                   \
  X(SensorGetDeviceType)          \
  X(SensorOpen)                   \
  X(SensorClose)                  \
  X(SensorGetData)                \
  X(SensorGetInstanceID)          \
  X(PushEvent)                    \
  X(PumpEvents)                   \
  X(ConvertSurfaceFormat)         \
  X(FreeSurface)

namespace cs {

class SdlLibrary {
 public:
  // The library's file name, as the dynamic linker finds it.
  static constexpr const char* kFile = "libSDL2-2.0.so.0";

  // Opens SDL2 on the first call; every later call returns the same table
  // (it lives as long as the process). Null, with the reason in `error`, when
  // the library or one of the functions is missing.
  static const SdlLibrary* Load(std::string* error = nullptr);

#define CS_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
  CS_SDL_FUNCTIONS(CS_SDL_MEMBER)
#undef CS_SDL_MEMBER
};

}  // namespace cs
