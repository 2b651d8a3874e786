#pragma once
// SDL2_mixer, opened at run time when the mixer backend starts (with SDL2
// before it), so that a run with the silent backend maps neither the mixer
// nor the decoders it pulls in (FluidSynth, GLib, OpenMP, ...). Each function
// is a member named without its "Mix_" prefix; the mixer's errors are SDL's
// (SdlLibrary::GetError).
#include <string>

#include <SDL2/SDL_mixer.h>

// The SDL2_mixer functions the engine calls.
#define CS_MIXER_FUNCTIONS(X) \
  X(OpenAudioDevice)          \
  X(CloseAudio)               \
  X(AllocateChannels)         \
  X(QuickLoad_RAW)            \
  X(FreeChunk)                \
  X(PlayChannelTimed)         \
  X(HaltChannel)              \
  X(RegisterEffect)           \
  X(UnregisterAllEffects)

namespace cs {

class MixerLibrary {
 public:
  // The library's file name, as the dynamic linker finds it.
  static constexpr const char* kFile = "libSDL2_mixer-2.0.so.0";

  // Opens `file` (SDL2 first) on the first call for it; later calls return
  // the same table, which lives as long as the process. Null, with the
  // reason in `error`, when SDL2, the library or one of the functions is
  // missing. Any thread.
  static const MixerLibrary* Load(const std::string& file, std::string& error);

#define CS_MIXER_MEMBER(name) decltype(&::Mix_##name) name = nullptr;
  CS_MIXER_FUNCTIONS(CS_MIXER_MEMBER)
#undef CS_MIXER_MEMBER
};

}  // namespace cs
