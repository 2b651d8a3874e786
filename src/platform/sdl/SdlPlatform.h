#pragma once
// What SDL knows of the platform the program runs on, for the engine's
// folders and its way out to other programs: the program's own folder (the
// data folder is found from it), the per-user preference folder under the
// platform's rules, and opening an address in the platform's browser or
// store. Each call opens SDL2 if no one has (SdlLibrary) and answers "" or
// false, with the reason, when SDL is missing. Safe before SDL_Init and
// without a window; main thread.
#include <string>
#include <string_view>

namespace cs {

class SdlPlatform {
 public:
  // The folder holding the running program, ending in '/' (SDL_GetBasePath);
  // "" when SDL cannot tell.
  static std::string BaseFolder();
  // The per-user folder for `app`'s files under the platform's rules
  // (SDL_GetPrefPath with no organisation: $XDG_DATA_HOME/app/ or
  // ~/.local/share/app/ on Linux, the app's internal storage on Android),
  // ending in '/'; SDL makes it when missing. "" when SDL cannot tell, and
  // where XDG_DATA_HOME is a relative path: the XDG rules say to ignore one,
  // SDL would make its folder under the working folder.
  static std::string PrefFolder(std::string_view app);
  // Hands `url` to the platform (SDL_OpenURL: xdg-open on Linux, no shell;
  // SDL collects the process it starts). False with SDL's reason in `error`.
  static bool OpenURL(const std::string& url, std::string* error);
};

}  // namespace cs
