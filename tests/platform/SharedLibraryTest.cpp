// Libraries opened at run time: what a missing file or function reports.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/SharedLibrary.h"
#include "platform/sdl/SdlLibrary.h"

namespace {

// Opens libraries at run time, binds functions by name into typed pointers and checks what is
// reported when a file or function is absent. Failures come back as text in a string the caller
// passes in, next to a false or null result. The test needs a system whose C library is named
// libc.so.6, as on Linux with glibc.
TEST(SharedLibraryTest, BindsFunctionsByNameAndNamesWhatIsMissing) {
  std::string error;
  auto libc = cs::SharedLibrary::Open("libc.so.6", error);
  ASSERT_TRUE(libc) << error;
  EXPECT_EQ(libc->file(), "libc.so.6");

  decltype(&std::strlen) length = nullptr;
  std::string missing;
  ASSERT_TRUE(libc->Bind(length, "strlen", missing));
  EXPECT_EQ(length("curb"), 4u);
  EXPECT_TRUE(missing.empty());

  decltype(&std::strlen) none = nullptr;
  EXPECT_FALSE(libc->Bind(none, "curbside_no_such_function", missing));
  // Passes the same string again: Bind appends each absent name after a comma, so one message can
  // list them all.
  EXPECT_FALSE(libc->Bind(none, "curbside_nor_this", missing));
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(missing, "curbside_no_such_function, curbside_nor_this");
}

TEST(SharedLibraryTest, AFileThatCannotBeOpenedGivesTheLoadersReason) {
  std::string error;
  EXPECT_FALSE(cs::SharedLibrary::Open("libcurbside-no-such-library.so.0", error));
  EXPECT_NE(error.find("libcurbside-no-such-library.so.0"), std::string::npos) << error;
}

TEST(SharedLibraryTest, SdlOpensOnceWithEveryFunctionTheEngineCalls) {
  std::string error;
  const cs::SdlLibrary* sdl = cs::SdlLibrary::Load(&error);
  ASSERT_NE(sdl, nullptr) << error;
  // The same pointer shows that a second call reuses the loaded library; the error argument may be
  // left out.
  EXPECT_EQ(cs::SdlLibrary::Load(), sdl);
  EXPECT_NE(sdl->CreateWindow, nullptr);
  EXPECT_NE(sdl->GetError, nullptr);
}

}  // namespace
