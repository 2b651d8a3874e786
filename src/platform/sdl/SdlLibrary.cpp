#include "platform/sdl/SdlLibrary.h"

namespace cs {

const SdlLibrary* SdlLibrary::Load(std::string* /*error*/) {
  // Made once, by whichever thread comes first; never freed, so that code
  // run at exit can still call it.
  static const SdlLibrary table = [] {
    SdlLibrary functions;
#define CS_SDL_BIND(name) functions.name = &::SDL_##name;
    CS_SDL_FUNCTIONS(CS_SDL_BIND)
#undef CS_SDL_BIND
    return functions;
  }();
  return &table;
}

}  // namespace cs
