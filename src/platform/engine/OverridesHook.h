#pragma once
// Whether the kind T overrides its base's virtual hook `name`, whose pointer
// type in the base is the trailing argument (say `void (Component::*)()`):
// true when &T::name is not the base's own member, and when T cannot name it
// (a redeclaration that is not public), which counts as overriding. A
// constant expression; Component::HooksOf and EngineSubsystem::HooksOf build
// their hook masks from it, so the engine visits a kind only in the passes
// it does something in.
#include <type_traits>

#define CS_OVERRIDES_HOOK(T, name, ...)                        \
  ([] {                                                        \
    if constexpr (requires { &T::name; })                      \
      return !std::is_same_v<decltype(&T::name), __VA_ARGS__>; \
    else                                                       \
      return true;                                             \
  }())
