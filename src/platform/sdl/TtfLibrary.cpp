#include "platform/sdl/TtfLibrary.h"

#include <memory>

#include "platform/engine/SharedLibrary.h"
#include "platform/sdl/SdlLibrary.h"

namespace cs {

const TtfLibrary* TtfLibrary::Load(std::string* error) {
  struct Loaded {
    std::unique_ptr<SharedLibrary> library;
    TtfLibrary functions;
    std::string error;
    bool ok = false;
  };
  // Opened once, by whichever thread comes first; never freed, so that
  // code run at exit can still call it.
  static const Loaded& loaded = *[] {
    auto* made = new Loaded;
    Loaded& l = *made;
    if (!SdlLibrary::Load(&l.error)) return made;
    l.library = SharedLibrary::Open(kFile, l.error);
    if (!l.library) return made;
    std::string missing;
    bool ok = true;
#define CS_TTF_BIND(name) ok = l.library->Bind(l.functions.name, "TTF_" #name, missing) && ok;
    CS_TTF_FUNCTIONS(CS_TTF_BIND)
#undef CS_TTF_BIND
    if (!ok) l.error = std::string(kFile) + " lacks " + missing;
    l.ok = ok;
    return made;
  }();
  if (!loaded.ok && error) *error = loaded.error;
  return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace cs
