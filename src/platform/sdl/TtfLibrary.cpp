#include "platform/sdl/TtfLibrary.h"

namespace cs {

const TtfLibrary* TtfLibrary::Load(std::string* /*error*/) {
  // Made once, by whichever thread comes first; never freed, so that code
  // run at exit can still call it.
  static const TtfLibrary table = [] {
    TtfLibrary functions;
#define CS_TTF_BIND(name) functions.name = &::TTF_##name;
    CS_TTF_FUNCTIONS(CS_TTF_BIND)
#undef CS_TTF_BIND
    return functions;
  }();
  return &table;
}

}  // namespace cs
