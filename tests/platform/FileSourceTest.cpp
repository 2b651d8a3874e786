// The file layer every reader of game data goes through: the desktop's
// folders (DiskFileSource) and the engine's one source, which a port swaps.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClipCache.h"
#include "platform/engine/DiskFileSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LogTail.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/SpriteFileCache.h"
#include "support/EngineFixture.h"
#include "support/MemoryFileSource.h"
#include "support/PngWriter.h"

namespace {

namespace fs = std::filesystem;

// Checks file reading at two levels. The fixture gives each test a fresh temporary folder, in
// which real files, folders and a pipe are made and read back through DiskFileSource, covering
// whole reads, partial reads, listings and facts. The last test needs no folder: it builds a sound
// and a picture in memory, hands the engine a source holding them, and loads both through the
// engine's own readers. The paths it uses exist in that source alone, so a reader that went to the
// disk would find nothing.
class FileSourceTest : public ::testing::Test {
 protected:
  FileSourceTest() {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string and holds
    // the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "curbside-files-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
  }
  ~FileSourceTest() override {
    // With an error code remove_all reports failure instead of throwing; an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  fs::path dir_;
};

// Whole reads: what each kind of path gives, and the limit, which refuses a
// file before it is read.
TEST_F(FileSourceTest, ReadAllGivesTheFileOrSaysWhyNot) {
  const cs::DiskFileSource disk;
  const std::string text = Write("levels/level01.txt", "level number=1\n");
  const std::string empty = Write("empty.txt", "");
  const std::string big = Write("big.bin", std::string(2048, 'x'));
  const std::string fifo = (dir_ / "pipe").string();
  // Nobody ever writes to this pipe. An ordinary open for reading would wait for a writer, and the
  // test would hang instead of failing.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string path;
    std::size_t limit;
    cs::FileRead::Status status;
    std::string bytes;
  };
  using S = cs::FileRead::Status;
  // The limit is inclusive: the text is 15 bytes and passes at 15, while 2048 bytes fail at 2047.
  // An empty file is a success with no bytes, so only the status tells it from a failure.
  const Case cases[] = {
      {"a file", text, 1024, S::Read, "level number=1\n"},
      {"a file at the limit", text, 15, S::Read, "level number=1\n"},
      {"an empty file", empty, 1024, S::Read, ""},
      {"a file past the limit", big, 2047, S::TooLarge, ""},
      {"no such file", (dir_ / "nothing.txt").string(), 1024, S::Missing, ""},
      {"under a file", text + "/inside", 1024, S::Missing, ""},
      {"a folder", (dir_ / "levels").string(), 1024, S::NotAFile, ""},
      {"a pipe (must not block)", fifo, 1024, S::Unopened, ""},
      {"no path", "", 1024, S::Missing, ""},
  };
  for (const Case& c : cases) {
    const cs::FileRead read = disk.ReadAll(c.path, c.limit);
    EXPECT_EQ(read.status, c.status) << c.what << ": " << read.reason;
    EXPECT_EQ(read.bytes, c.bytes) << c.what;
    EXPECT_EQ(static_cast<bool>(read), c.status == S::Read) << c.what;
    // Every refusal must carry a reason as well as its status.
    if (c.status != S::Read) {
      EXPECT_FALSE(read.reason.empty()) << c.what;
    }
  }
  EXPECT_EQ(disk.ReadAll(big, 100).size, 2048u) << "the refusal gives the size found";
}

TEST_F(FileSourceTest, FilesAreReadAtAnyPlaceAndFoldersListedInOrder) {
  const cs::DiskFileSource disk;
  const std::string path = Write("sounds/b.wav", "0123456789");
  // Written after b.wav, so the listing below cannot pass by creation order.
  Write("sounds/a.wav", "a");
  fs::create_directories(dir_ / "sounds" / "more");

  std::string error;
  const std::unique_ptr<cs::DataFile> file = disk.Open(path, &error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->size(), 10u);
  std::vector<std::uint8_t> part(4);
  // The buffer's size sets how much is asked for: 4 bytes from offset 3 of "0123456789" are
  // "3456". From offset 8 only 2 are left.
  EXPECT_EQ(file->ReadAt(3, part), 4u);
  EXPECT_EQ(std::string(part.begin(), part.end()), "3456");
  EXPECT_EQ(file->ReadAt(8, part), 2u) << "fewer at the end";
  EXPECT_EQ(file->ReadAt(50, part), 0u) << "none past it";
  EXPECT_FALSE(disk.Open((dir_ / "sounds").string(), &error));
  EXPECT_EQ(error, "it is not a regular file");

  EXPECT_EQ(disk.List((dir_ / "sounds").string()),
            (std::vector<std::string>{"a.wav", "b.wav", "more"}));
  EXPECT_TRUE(disk.List(path).empty()) << "a file lists nothing";
  const cs::FileFacts facts = disk.Stat(path);
  EXPECT_TRUE(facts.exists);
  EXPECT_FALSE(facts.folder);
  EXPECT_EQ(facts.size, 10u);
  EXPECT_NE(facts.changed, 0);
  EXPECT_TRUE(disk.Stat((dir_ / "sounds").string()).folder);
  EXPECT_FALSE(disk.Exists((dir_ / "none").string()));
}

// The engine's readers take what the engine's source gives: with a source
// that has no disk behind it (as a phone's packed assets), sounds and
// pictures still load, from paths no disk holds.
TEST(EngineFileSourceTest, TheEnginesReadersGoThroughItsSource) {
  cs::Engine engine(
      cs::EngineConfig{.headless = true, .seed = 1, .webBase = curbside::testing::kNoWebOrigin});
  engine.logTail().SetEcho(false);
  EXPECT_NE(dynamic_cast<const cs::DiskFileSource*>(&engine.application().files()), nullptr)
      << "the desktop's folders unless told otherwise";

  auto packed = std::make_shared<curbside::testing::MemoryFileSource>();
  // A one-second mono 16-bit WAV at 8 kHz.
  std::string wav = "RIFF";
  // WAV numbers are little-endian, lowest byte first: 16000 is 0x3E80 and becomes 80 3E 00 00.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&](std::uint16_t v) {
    wav += static_cast<char>(v & 0xFF);
    wav += static_cast<char>(v >> 8);
  };
  // The RIFF size leaves out its own first 8 bytes: 36 more header bytes plus 16000 of sound,
  // which is 8000 samples of 2 bytes.
  u32(36 + 16000);
  wav += "WAVEfmt ";
  // The format block: 16 bytes long, PCM, one channel, 8000 samples a second, 16000 bytes a
  // second, 2 bytes a frame, 16 bits a sample. The byte rate and frame size must agree with the
  // others.
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  wav += "data";
  u32(16000);
  // Every byte is 1, so each 16-bit sample reads 0x0101.
  wav += std::string(16000, '\x01');
  packed->Add("/packed/sounds/horn.wav", wav);
  packed->Add("/packed/pictures/Badge.png",
              curbside::testing::EncodePng(4, 2, std::vector<unsigned char>(4 * 2 * 4, 200)));
  engine.application().SetFiles(packed);
  engine.application().SetFiles(nullptr);  // ignored
  // Compares addresses: the null passed just before must have left the packed source in place.
  ASSERT_EQ(&engine.application().files(), packed.get());

  const cs::AudioClipPtr clip = cs::AudioClipCache::Of(engine).Load("/packed/sounds/horn.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "horn");
  // 8000 samples at 8000 a second.
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
  ASSERT_EQ(clip->samples().size(), 8000u) << "the samples come later, from the same source";
  EXPECT_EQ(clip->samples()[0], 0x0101);

  std::string error;
  const auto picture =
      cs::ImageDecoder::Load(engine.application().files(), "/packed/pictures/Badge.png", error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->textureSize, glm::ivec2(4, 2));
  // The cache gets only the root folder, and finds the picture in a folder below it by its bare
  // name, without extension.
  cs::SpriteFileCache sprites(engine.application().sharedFiles(), "/packed");
  ASSERT_NE(sprites.Find("Badge"), nullptr) << sprites.Error("Badge");
  EXPECT_TRUE(packed->opened().count("/packed/pictures/Badge.png"));
}

}  // namespace
