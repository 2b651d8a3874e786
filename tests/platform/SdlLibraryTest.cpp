// The tables of SDL and SDL_ttf functions the engine calls.
#include <gtest/gtest.h>

#include "platform/sdl/SdlLibrary.h"
#include "platform/sdl/TtfLibrary.h"

namespace {

// Loads each function table twice and expects the same pointer back. The list macros then expand
// to one null check for each listed function, and a failure prints the name of the function that
// was not bound.
TEST(SdlLibraryTest, TablesAreMadeOnceWithEveryFunctionTheEngineCalls) {
  const cs::SdlLibrary* sdl = cs::SdlLibrary::Load();
  ASSERT_NE(sdl, nullptr);
  EXPECT_EQ(cs::SdlLibrary::Load(), sdl);
#define CS_EXPECT_BOUND(name) EXPECT_NE(sdl->name, nullptr) << #name;
  CS_SDL_FUNCTIONS(CS_EXPECT_BOUND)
#undef CS_EXPECT_BOUND
  const cs::TtfLibrary* ttf = cs::TtfLibrary::Load();
  ASSERT_NE(ttf, nullptr);
  EXPECT_EQ(cs::TtfLibrary::Load(), ttf);
#define CS_EXPECT_BOUND(name) EXPECT_NE(ttf->name, nullptr) << #name;
  CS_TTF_FUNCTIONS(CS_EXPECT_BOUND)
#undef CS_EXPECT_BOUND
}

}  // namespace
