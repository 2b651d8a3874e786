#pragma once
// The SDL2 functions the engine calls, as one table: each is a member named
// without its "SDL_" prefix (`sdl->CreateWindow(...)`). SDL is linked as
// usual, so the package manager sees the dependency and a missing library
// stops the start with the loader's message; the table keeps the whole SDL
// surface of the engine in one list, which is what a port must provide.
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
  X(SetWindowIcon)                \
  X(CreateRGBSurfaceFrom)         \
  X(GL_SetAttribute)              \
  X(GL_CreateContext)             \
  X(GL_DeleteContext)             \
  X(GL_MakeCurrent)               \
  X(GL_GetCurrentWindow)          \
  X(GL_GetCurrentContext)         \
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
  X(JoystickOpen)                 \
  X(JoystickClose)                \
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
  X(FreeSurface)                  \
  X(RWFromConstMem)               \
  X(GetBasePath)                  \
  X(GetPrefPath)                  \
  X(OpenURL)                      \
  X(free)                         \
  X(AddEventWatch)                \
  X(DelEventWatch)

namespace cs {

class SdlLibrary {
 public:
  // The table, made on the first call; every call returns the same one (it
  // lives as long as the process). Never null: the functions are linked.
  // `error` is kept for callers written when SDL was opened at run time.
  static const SdlLibrary* Load(std::string* error = nullptr);

#define CS_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
  CS_SDL_FUNCTIONS(CS_SDL_MEMBER)
#undef CS_SDL_MEMBER
};

}  // namespace cs
