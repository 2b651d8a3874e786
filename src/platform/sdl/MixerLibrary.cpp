#include "platform/sdl/MixerLibrary.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/engine/SharedLibrary.h"
#include "platform/sdl/SdlLibrary.h"

namespace cs {

const MixerLibrary* MixerLibrary::Load(const std::string& file, std::string& error) {
  struct Loaded {
    std::unique_ptr<SharedLibrary> library;
    MixerLibrary functions;
    std::string error;
    bool ok = false;
  };
  // By file name, for the rest of the process (see SharedLibrary); never
  // freed, so that code run at exit can still call it.
  static std::mutex mutex;
  static auto& loaded = *new std::map<std::string, Loaded>;
  std::lock_guard lock(mutex);
  auto [it, fresh] = loaded.try_emplace(file);
  Loaded& l = it->second;
  if (fresh) {
    // The mixer's own dependency on SDL2 then finds this one.
    if (SdlLibrary::Load(&l.error) && (l.library = SharedLibrary::Open(file, l.error))) {
      std::string missing;
      bool ok = true;
#define CS_MIXER_BIND(name) ok = l.library->Bind(l.functions.name, "Mix_" #name, missing) && ok;
      CS_MIXER_FUNCTIONS(CS_MIXER_BIND)
#undef CS_MIXER_BIND
      if (!ok) l.error = file + " lacks " + missing;
      l.ok = ok;
    }
  }
  if (!l.ok) error = l.error;
  return l.ok ? &l.functions : nullptr;
}

}  // namespace cs
