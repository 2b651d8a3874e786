#include "platform/sdl/SdlLibrary.h"

#include "platform/engine/SharedLibrary.h"

namespace cs {

const SdlLibrary* SdlLibrary::Load(std::string* error) {
  // Opened once, by whichever thread comes first; never freed, so that
  // code run at exit can still call it.
  static const auto& loaded = *SharedLibrary::OpenTable<SdlLibrary>(
      kFile, [](const SharedLibrary& library, SdlLibrary& functions, std::string& missing) {
        bool ok = true;
#define CS_SDL_BIND(name) ok = library.Bind(functions.name, "SDL_" #name, missing) && ok;
        CS_SDL_FUNCTIONS(CS_SDL_BIND)
#undef CS_SDL_BIND
        return ok;
      });
  return SharedLibrary::Result(loaded, error);
}

}  // namespace cs
