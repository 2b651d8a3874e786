#pragma once
// SDL2_ttf, opened at run time when the renderer's font cache starts (with
// SDL2 before it), so that a run without a window maps neither it nor
// FreeType and HarfBuzz. Each function is a member named without its "TTF_"
// prefix; its errors are SDL's (SdlLibrary::GetError).
#include <string>

#include <SDL2/SDL_ttf.h>

// The SDL2_ttf functions the engine calls.
#define CS_TTF_FUNCTIONS(X) \
  X(Init)                   \
  X(Quit)                   \
  X(OpenFont)               \
  X(OpenFontRW)             \
  X(CloseFont)              \
  X(SetFontWrappedAlign)    \
  X(RenderUTF8_Blended_Wrapped)

namespace cs {

class TtfLibrary {
 public:
  // The library's file name, as the dynamic linker finds it.
  static constexpr const char* kFile = "libSDL2_ttf-2.0.so.0";

  // Opens SDL2 and SDL2_ttf on the first call; every later call returns the
  // same table (it lives as long as the process). Null, with the reason in
  // `error`, when a library or one of the functions is missing.
  static const TtfLibrary* Load(std::string* error = nullptr);

#define CS_TTF_MEMBER(name) decltype(&::TTF_##name) name = nullptr;
  CS_TTF_FUNCTIONS(CS_TTF_MEMBER)
#undef CS_TTF_MEMBER
};

}  // namespace cs
