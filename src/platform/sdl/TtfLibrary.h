#pragma once
// The SDL2_ttf functions the engine calls, as one table like SdlLibrary's:
// each is a member named without its "TTF_" prefix; its errors are SDL's
// (SdlLibrary::GetError). Linked as usual.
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
  // The table, made on the first call; every call returns the same one.
  // Never null: the functions are linked.
  static const TtfLibrary* Load(std::string* error = nullptr);

#define CS_TTF_MEMBER(name) decltype(&::TTF_##name) name = nullptr;
  CS_TTF_FUNCTIONS(CS_TTF_MEMBER)
#undef CS_TTF_MEMBER
};

}  // namespace cs
