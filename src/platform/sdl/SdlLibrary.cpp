#include "platform/sdl/SdlLibrary.h"

#include <memory>

#include "platform/engine/SharedLibrary.h"

namespace cs {

const SdlLibrary* SdlLibrary::Load(std::string* error) {
  struct Loaded {
    std::unique_ptr<SharedLibrary> library;
    SdlLibrary functions;
    std::string error;
    bool ok = false;
  };
  // Opened once, by whichever thread comes first; never freed, so that
  // code run at exit can still call it.
  static const Loaded& loaded = *[] {
    auto* made = new Loaded;
    Loaded& l = *made;
    l.library = SharedLibrary::Open(kFile, l.error);
    if (!l.library) return made;
    std::string missing;
    bool ok = true;
#define CS_SDL_BIND(name) ok = l.library->Bind(l.functions.name, "SDL_" #name, missing) && ok;
    CS_SDL_FUNCTIONS(CS_SDL_BIND)
#undef CS_SDL_BIND
    if (!ok) l.error = std::string(kFile) + " lacks " + missing;
    l.ok = ok;
    return made;
  }();
  if (!loaded.ok && error) *error = loaded.error;
  return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace cs
