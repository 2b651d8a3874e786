/*
 * Asks SDL for the program's folder and the per-user folder, and hands it addresses to open,
 * reaching each function through the SdlLibrary table. Both folder calls pass SDL's string through
 * Take, which copies it before freeing it and turns null into "".
 */
#include "platform/sdl/SdlPlatform.h"

#include <cstdlib>

#include "platform/sdl/SdlLibrary.h"

namespace cs {

namespace {
// SDL's answer as a string, the memory given back to SDL.
std::string Take(const SdlLibrary& sdl, char* text) {
  std::string out = text ? text : "";
  if (text) sdl.free(text);
  return out;
}
}  // namespace

std::string SdlPlatform::BaseFolder() {
  const SdlLibrary* sdl = SdlLibrary::Load();
  return sdl ? Take(*sdl, sdl->GetBasePath()) : std::string();
}

std::string SdlPlatform::PrefFolder(std::string_view app) {
  if (app.empty()) return {};
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Only a value that is set, non-empty and relative is refused: "data" gives "", while an unset
  // or empty variable goes on to SDL.
  if (xdg && *xdg && *xdg != '/') return {};
  const SdlLibrary* sdl = SdlLibrary::Load();
  if (!sdl) return {};
  return Take(*sdl, sdl->GetPrefPath("", std::string(app).c_str()));
}

bool SdlPlatform::OpenURL(const std::string& url, std::string* error) {
  std::string why;
  const SdlLibrary* sdl = SdlLibrary::Load(&why);
  if (sdl && sdl->OpenURL(url.c_str()) == 0) return true;
  if (error) *error = sdl ? std::string(sdl->GetError()) : why;
  return false;
}

}  // namespace cs
