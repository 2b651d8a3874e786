#include "platform/sdl/TtfLibrary.h"

#include "platform/engine/SharedLibrary.h"
#include "platform/sdl/SdlLibrary.h"

namespace cs {

const TtfLibrary* TtfLibrary::Load(std::string* error) {
  // Opened once, by whichever thread comes first, SDL2 before it; never
  // freed, so that code run at exit can still call it.
  static const auto& loaded = *[] {
    std::string sdlError;
    if (!SdlLibrary::Load(&sdlError)) {
      auto* failed = new SharedLibrary::Bound<TtfLibrary>;
      failed->error = sdlError;
      return static_cast<const SharedLibrary::Bound<TtfLibrary>*>(failed);
    }
    return SharedLibrary::OpenTable<TtfLibrary>(
        kFile, [](const SharedLibrary& library, TtfLibrary& functions, std::string& missing) {
          bool ok = true;
#define CS_TTF_BIND(name) ok = library.Bind(functions.name, "TTF_" #name, missing) && ok;
          CS_TTF_FUNCTIONS(CS_TTF_BIND)
#undef CS_TTF_BIND
          return ok;
        });
  }();
  return SharedLibrary::Result(loaded, error);
}

}  // namespace cs
