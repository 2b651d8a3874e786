// Picture files that sprites name: found under the asset folder, decoded once
// through the image module's caps, and every failure (missing, oversized,
// truncated, not a picture) a clear reason in the engine log, once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/PngWriter.h"

#include "platform/engine/DiskFileSource.h"
#include "platform/engine/LogTail.h"
#include "platform/image/SpriteFileCache.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Small PNGs, whole or damaged, are written to a temporary pictures folder and asked for by bare
// name through a SpriteFileCache. A picture that loads must come back as the same sprite even
// after its file is deleted. One that fails must give null, keep its reason in Error and log it
// once. The fixture holds a LogTail so that the tests can count those log lines.
std::string Png(int w, int h) {
  return curbside::testing::EncodePng(
      w, h, std::vector<unsigned char>(static_cast<std::size_t>(w * h * 4), 200));
}

class SpriteFileCacheTest : public ::testing::Test {
 protected:
  SpriteFileCacheTest() {
    log_.SetEcho(false);
    // A directory with a .png name gives the "folder" case a path that exists but is not a file.
    fs::create_directories(dir / "pictures" / "folder.png");
  }
  ~SpriteFileCacheTest() override {
    // The error_code overload keeps a failed clean-up from throwing out of the destructor, which
    // would end the test program.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Write(const std::string& relative, const std::string& bytes) {
    std::ofstream(dir / relative, std::ios::binary) << bytes;
  }
  // Reads the lines of the LogTail that is listening, so one must exist; here that is log_.
  static std::vector<std::string> LogLinesWith(const std::string& needle) {
    std::vector<std::string> out;
    for (const std::string& line : cs::LogTail::Listening()->lines())
      if (line.find(needle) != std::string::npos) out.push_back(line);
    return out;
  }

  cs::LogTail log_;  // the cache's lines in this test, quietly
  const curbside::testing::TempFolder folder{"curbside-sprite-files"};
  // Must stay below folder: members are initialised in declaration order and this one reads
  // folder.path().
  const fs::path dir = folder.path();
};

TEST_F(SpriteFileCacheTest, ANamedPictureIsFoundUnderTheAssetFolderAndDecodedOnce) {
  Write("pictures/badge.png", Png(8, 4));
  cs::SpriteFileCache files(std::make_shared<cs::DiskFileSource>(), dir.string());
  const cs::Sprite* badge = files.Find("badge");
  ASSERT_NE(badge, nullptr) << files.Error("badge");
  EXPECT_EQ(badge->name, "badge");
  EXPECT_EQ(badge->textureSize, glm::ivec2(8, 4));
  ASSERT_TRUE(badge->pixels);
  EXPECT_EQ(badge->pixels->size(), 8u * 4u * 4u);
  EXPECT_TRUE(files.Error("badge").empty());

  // Kept: the file is not read again, even once it is gone.
  fs::remove(dir / "pictures/badge.png");
  EXPECT_EQ(files.Find("badge"), badge);
  EXPECT_EQ(files.size(), 1u);
  // Comparing whole vectors checks the order too, from the bare name to the full path with its
  // extension.
  EXPECT_EQ(
      files.Candidates("badge"),
      (std::vector<std::string>{"badge", dir.string() + "/badge", dir.string() + "/pictures/badge",
                                dir.string() + "/pictures/badge.png"}));
}

TEST_F(SpriteFileCacheTest, PictureFilesThatCannotBeShownFailWithTheirReasonLoggedOnce) {
  cs::ImageLimits limits;
  limits.maxBytes = 4096;
  limits.maxSide = 64;
  limits.maxPixels = 64 * 64;
  const std::string png = Png(16, 16);
  // 65 breaks the side limit of 64 by one, while 65 x 2 = 130 pixels stays well under the pixel
  // limit.
  Write("pictures/wide.png", Png(65, 2));
  // The padding alone fills the 4096 bytes, so the file is over the byte limit whatever size the
  // encoder gives the PNG.
  Write("pictures/many_bytes.png", png + std::string(4096, '\0'));
  Write("pictures/cut.png", png.substr(0, png.size() / 2));
  // A PNG's signature and IHDR chunk take 8 + 25 = 33 bytes, so 30 bytes end inside the header.
  Write("pictures/header_only.png", png.substr(0, 30));
  Write("pictures/empty.png", "");
  Write("pictures/page.png", "<html>not found</html>");
  struct Case {
    const char* name;
    const char* reason;  // a part of the logged reason
  };
  const std::vector<Case> cases = {
      {"missing", "no file of that name"},
      {"wide", "65 x 2 pixels, more than the 64 x 64"},
      {"many_bytes", "bytes, more than the 4096 allowed"},
      {"cut", "cut short"},
      {"header_only", "pictures/header_only.png: "},
      {"empty", "the picture is empty"},
      {"page", "not a picture this game reads"},
      {"folder", "is not a file"},
  };
  cs::SpriteFileCache files(std::make_shared<cs::DiskFileSource>(), dir.string(), limits);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(files.Find(c.name), nullptr);
    // Asked a second time so that a failure the cache had not remembered would show up as a second
    // log line.
    EXPECT_EQ(files.Find(c.name), nullptr);
    EXPECT_NE(files.Error(c.name).find(c.reason), std::string::npos) << files.Error(c.name);
    const auto logged = LogLinesWith("UI picture '" + std::string(c.name) + "' not shown");
    ASSERT_EQ(logged.size(), 1u) << "logged once, however often it is drawn";
    EXPECT_NE(logged[0].find(c.reason), std::string::npos) << logged[0];
  }
}

}  // namespace
