// Decoding WAV files into clips: the formats the game ships and the damaged
// files that must load nothing.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipCache.h"
#include "platform/engine/DiskFileSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LogTail.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The file is assembled as text bytes: appending to a std::string keeps
// GCC 12's overflow checker quiet where byte-vector appends do not.
void Put(std::string& b, const char* tag) {
  // Takes exactly four characters and no terminator, so a tag shorter than four needs its padding
  // written out, as in "fmt " with its trailing space.
  b.append(tag, 4);
}
// Lowest byte first, the order RIFF files use: 22050 is 0x5622 and goes out as 22 56 00 00.
void Put32(std::string& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
}
void Put16(std::string& b, std::uint16_t v) {
  b.push_back(static_cast<char>(v));
  b.push_back(static_cast<char>(v >> 8));
}

// The defaults describe 16-bit mono PCM at 22050 Hz, so a test names just what it changes.
// Designated initializers must follow the order of declaration, so moving a field here can break
// the calls that name several.
struct WavLayout {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  // Sample bytes exactly as they go into the file. MakeWav adds no pad byte after them, so the
  // length should be even.
  Bytes data;
  bool oddChunkFirst = false;         // a 3-byte chunk (padded to 4) before "fmt "
  std::uint32_t claimedDataSize = 0;  // 0: the real size
};

// Builds everything after the RIFF size first, because that size has to be written ahead of it. It
// counts from "WAVE" on, which is the file's length less 8.
Bytes MakeWav(const WavLayout& s) {
  std::string body;
  Put(body, "WAVE");
  if (s.oddChunkFirst) {
    Put(body, "LIST");
    // The size says 3 although four bytes follow: a pad byte is not counted. A reader that steps
    // by the bare size lands on the pad and misses "fmt ".
    Put32(body, 3);
    body.append({'\1', '\2', '\3', '\0'});
  }
  Put(body, "fmt ");
  Put32(body, 16);
  Put16(body, s.format);
  Put16(body, s.channels);
  Put32(body, s.rate);
  // Bytes per second: 22050 * 1 * 16 / 8 = 44100 for the defaults.
  Put32(body, s.rate * s.channels * s.bits / 8);
  // Bytes per frame, all channels together: 2 for 16-bit mono and also for 8-bit stereo.
  Put16(body, static_cast<std::uint16_t>(s.channels * s.bits / 8));
  Put16(body, s.bits);
  Put(body, "data");
  // A false claim goes into this field alone; the RIFF size still matches the real bytes, so the
  // data chunk is the one thing wrong with the file.
  Put32(body, s.claimedDataSize ? s.claimedDataSize : static_cast<std::uint32_t>(s.data.size()));
  body.append(s.data.begin(), s.data.end());
  std::string wav;
  Put(wav, "RIFF");
  Put32(wav, static_cast<std::uint32_t>(body.size()));
  wav += body;
  return Bytes(wav.begin(), wav.end());
}

TEST(AudioClipTest, DecodesPcmWavFiles) {
  struct Case {
    const char* what;
    Bytes wav;
    int channels;
    int frequency;
    std::vector<std::int16_t> samples;
  };
  WavLayout mono;
  // Little-endian pairs: 0x8000 is -32768, 0x7fff is 32767 and 0x0001 is 1, both ends of the range
  // and a small value that shows swapped bytes.
  mono.data = {0x00, 0x80, 0xff, 0x7f, 0x01, 0x00};
  WavLayout stereo8;
  stereo8.channels = 2;
  stereo8.rate = 11025;
  stereo8.bits = 8;
  // Each byte becomes (v - 128) * 256: 128 gives 0, 0 gives -32768, 255 gives 32512 and 129 gives
  // 256.
  stereo8.data = {128, 0, 255, 129};
  WavLayout padded;
  padded.data = {0x10, 0x00};
  padded.oddChunkFirst = true;
  const Case cases[] = {
      {"16-bit mono", MakeWav(mono), 1, 22050, {-32768, 32767, 1}},
      {"8-bit stereo, unsigned around 128",
       MakeWav(stereo8),
       2,
       11025,
       {0, -32768, 127 * 256, 256}},
      {"a padded odd-sized chunk before the format", MakeWav(padded), 1, 22050, {16}},
  };
  for (const Case& c : cases) {
    const cs::AudioClipPtr clip = cs::AudioClip::FromWav("beep", c.wav);
    // Must be an ASSERT, since the lines below dereference the clip.
    ASSERT_NE(clip, nullptr) << c.what;
    EXPECT_EQ(clip->channels(), c.channels) << c.what;
    EXPECT_EQ(clip->frequency(), c.frequency) << c.what;
    EXPECT_EQ(clip->samples(), c.samples) << c.what;
    // A frame holds one sample per channel: the four stereo samples make 2 frames, and the length
    // is 2 / 11025 seconds.
    EXPECT_EQ(clip->frameCount(), c.samples.size() / static_cast<std::size_t>(c.channels));
    EXPECT_FLOAT_EQ(clip->length(),
                    static_cast<float>(clip->frameCount()) / static_cast<float>(c.frequency));
  }
}

TEST(AudioClipTest, RejectsWhatIsNotPcmOfEightOrSixteenBits) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // A good file with one byte changed, so the tag is the sole reason to refuse it.
  Bytes notRiff = MakeWav({.data = {0, 0}});
  notRiff[0] = 'X';
  // Each data block holds whole frames of its format (8 bytes are two 32-bit samples, 6 bytes are
  // two 24-bit ones or one frame of three 16-bit channels), so a refusal comes from the format and
  // not from a ragged length.
  const Case cases[] = {
      {"not RIFF", notRiff},
      {"too short for a header", Bytes{'R', 'I', 'F', 'F'}},
      {"float samples", MakeWav({.format = 3, .bits = 32, .data = Bytes(8, 0)})},
      {"24-bit samples", MakeWav({.bits = 24, .data = Bytes(6, 0)})},
      {"three channels", MakeWav({.channels = 3, .data = Bytes(6, 0)})},
      {"data chunk longer than the file", MakeWav({.data = {0, 0}, .claimedDataSize = 4000})},
  };
  for (const Case& c : cases) EXPECT_EQ(cs::AudioClip::FromWav("x", c.bytes), nullptr) << c.what;
}

TEST(AudioClipTest, LoadNamesTheClipAfterItsFileAndLogsAFileItCannotRead) {
  cs::LogTail log;
  log.SetEcho(false);
  const std::string path = ::testing::TempDir() + "/horn.wav";
  const Bytes wav = MakeWav({.data = Bytes(44100, 0)});  // 22050 frames: one second
  // The stream is a temporary that closes at the end of this statement, so the file is complete on
  // disk before Load opens it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));

  const cs::AudioClipPtr clip = cs::AudioClip::Load(std::make_shared<cs::DiskFileSource>(), path);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "horn");
  EXPECT_EQ(clip->path(), path);
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);

  // Drops the lines of the first load, so the match below can come from the missing file alone.
  log.Clear();
  EXPECT_EQ(cs::AudioClip::Load(std::make_shared<cs::DiskFileSource>(),
                                ::testing::TempDir() + "/missing.wav"),
            nullptr);
  EXPECT_TRUE(log.Contains("missing.wav"));
}

TEST(AudioClipCacheTest, AnEngineReadsAFileOnceAndAnotherEngineReadsItAgain) {
  const std::string path = ::testing::TempDir() + "/cached_horn.wav";
  const Bytes wav = MakeWav({.data = Bytes(4410, 0)});
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));

  cs::Engine first;
  cs::Engine second;
  first.logTail().SetEcho(false);
  second.logTail().SetEcho(false);
  cs::AudioClipCache& cache = cs::AudioClipCache::Of(first);
  const cs::AudioClipPtr clip = cache.Load(path);
  ASSERT_NE(clip, nullptr);
  // Compares pointers: the second Load must hand back the same clip object, not an equal one.
  EXPECT_EQ(cache.Load(path), clip) << "a file is read once per engine";
  EXPECT_EQ(cache.size(), 1u);

  // The first engine still holds its clip here, so a cache shared between engines would return
  // that same pointer.
  const cs::AudioClipPtr other = cs::AudioClipCache::Of(second).Load(path);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, clip) << "engines do not share their clips";

  EXPECT_EQ(cache.Load(::testing::TempDir() + "/missing_cached.wav"), nullptr);
  EXPECT_EQ(cache.size(), 1u) << "a file that could not be read is not kept";
}

// Load takes the header's facts at once and leaves the samples in the file until samples() is
// first called. The test removes the file between the two steps to show what each one needs.
TEST(AudioClipTest, ALoadedClipReadsItsSamplesAtFirstUseAndAFileGoneByThenPlaysSilence) {
  cs::LogTail log;
  log.SetEcho(false);
  WavLayout stereo;
  stereo.channels = 2;
  stereo.data = {0x00, 0x80, 0xff, 0x7f, 0x01, 0x00, 0x02, 0x00};
  // The extra chunk takes 12 bytes and moves the samples from offset 44 to 56, so the late read
  // has to use the place found in the header and not a fixed one.
  stereo.oddChunkFirst = true;
  const Bytes wav = MakeWav(stereo);
  const cs::AudioClipPtr decoded = cs::AudioClip::FromWav("x", wav);
  ASSERT_NE(decoded, nullptr);

  struct Case {
    const char* what;
    bool removedBeforeFirstUse;
  };
  for (const Case c : {Case{"kept", false}, Case{"removed", true}}) {
    const std::string path = ::testing::TempDir() + "/first_use_" + c.what + ".wav";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    const cs::AudioClipPtr clip = cs::AudioClip::Load(std::make_shared<cs::DiskFileSource>(), path);
    ASSERT_NE(clip, nullptr) << c.what;
    // Known from the header alone.
    EXPECT_EQ(clip->channels(), 2) << c.what;
    EXPECT_EQ(clip->frameCount(), 2u) << c.what;
    EXPECT_FLOAT_EQ(clip->length(), decoded->length()) << c.what;

    if (c.removedBeforeFirstUse) std::filesystem::remove(path);
    // Cleared after Load, so the log checks below cover the first use and nothing earlier.
    log.Clear();
    if (c.removedBeforeFirstUse) {
      // Two frames of two channels make four zeros.
      EXPECT_EQ(clip->samples(), std::vector<std::int16_t>(4, 0)) << "silence of the same length";
      EXPECT_TRUE(log.Contains("cannot be read any more")) << c.what;
    } else {
      EXPECT_EQ(clip->samples(), decoded->samples());
      EXPECT_EQ(log.lines().size(), 0u);
    }
    // Two calls must return the same vector, which holds for the silence as well as for samples
    // that were read.
    EXPECT_EQ(&clip->samples(), &clip->samples()) << "read once";
  }
}

}  // namespace
