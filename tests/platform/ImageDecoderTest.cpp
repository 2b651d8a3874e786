// Pictures from bytes: a PNG decodes to its RGBA pixels in a whole-image
// sprite; empty, cut, foreign and oversize bytes are failures, not blanks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PngWriter.h"

#include "platform/engine/DiskFileSource.h"
#include "platform/image/ImageDecoder.h"

namespace {

// A PNG of w x h pixels whose pixel (x, y) is (x, y, 7, 255).
std::string MakePng(int w, int h) {
  std::vector<unsigned char> rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      rgba.insert(rgba.end(),
                  {static_cast<unsigned char>(x), static_cast<unsigned char>(y), 7, 255});
  return curbside::testing::EncodePng(w, h, rgba);
}

TEST(ImageDecoderTest, APngBecomesAWholeImageSpriteWithItsPixels) {
  std::string error;
  auto sprite = cs::ImageDecoder::Decode(MakePng(3, 2), "icon", error);
  ASSERT_TRUE(sprite) << error;
  EXPECT_EQ(sprite->name, "icon");
  EXPECT_EQ(sprite->textureSize, glm::ivec2(3, 2));
  EXPECT_EQ(sprite->pivot, glm::vec2(0.0f));
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100.0f);
  ASSERT_TRUE(sprite->pixels);
  ASSERT_EQ(sprite->pixels->size(), 3u * 2u * 4u);
  // Rows from the top: pixel (2, 1) is the last one.
  const std::vector<std::uint8_t> last(sprite->pixels->end() - 4, sprite->pixels->end());
  EXPECT_EQ(last, (std::vector<std::uint8_t>{2, 1, 7, 255}));
}

TEST(ImageDecoderTest, BytesThatAreNoWholePictureWithinTheCapsFail) {
  const std::string png = MakePng(64, 64);
  cs::ImageLimits small;
  small.maxPixels = 1000;  // 64 x 64 is 4096
  cs::ImageLimits narrow;
  narrow.maxSide = 32;
  cs::ImageLimits fewBytes;
  fewBytes.maxBytes = png.size() - 1;
  struct Case {
    const char* what;
    std::string bytes;
    cs::ImageLimits limits;
  };
  const Case cases[] = {
      {"empty", "", {}},
      {"text", "<html>not found</html>", {}},
      {"cut in half", png.substr(0, png.size() / 2), {}},
      {"header only", png.substr(0, 40), {}},
      {"too many pixels", png, small},
      {"too wide", png, narrow},
      {"too many bytes", png, fewBytes},
      // Formats the game does not take, whose readers fuzzing found faults
      // in (under UBSan): a long PNM header number, a broken JPEG table.
      {"a PNM header", "P5" + std::string(100, '5'), {}},
      {"an empty image-data chunk",
       std::string("\211\120\116\107\015\012\032\012\000\000\000\015\111\110\104\122\000\000\002"
                   "\000\000\000\000\046\002\000\000\000\000\000\067\000\000\000\000\000\000\111"
                   "\104\101\124\164\122\116\123\112\032",
                   47),
       {}},
      {"a JPEG",
       std::string("\xff\xff\xd8\xff\xff\xc4\xc0\x12\x00\xff\xc4\xc0\x12\x00\x27\x27", 16),
       {}},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(cs::ImageDecoder::Decode(c.bytes, "x", error, c.limits)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  EXPECT_FALSE(cs::ImageDecoder::Load(cs::DiskFileSource(), "/nonexistent/picture.png", error));
  EXPECT_NE(error.find("no picture at"), std::string::npos);
}

}  // namespace
