/*
 * Turns PCM WAV data into 16-bit clips. Load and FromWav each hand Layout::Parse a small reader,
 * so one parser walks the chunks whether the bytes lie in a file or in memory. FromWav decodes at
 * once, while Load keeps the format and the data's offset, and the first samples() call on such a
 * clip runs ReadSamples. fileBits_ tells the two kinds apart.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <optional>

#include "platform/engine/FileSource.h"
#include "platform/engine/Log.h"

namespace cs {
namespace {

// Built byte by byte, lowest first, so host byte order and alignment do not matter: 44 AC 00 00
// gives 44100. The caller makes sure that four bytes exist from `at`.
std::uint32_t ReadU32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}
std::uint16_t ReadU16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
// The array of 5 takes a four-character literal with its terminator, which is not compared; "fmt "
// therefore needs its space.
bool TagIs(std::span<const std::uint8_t> b, std::size_t at, const char (&tag)[5]) {
  return std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The part of a format chunk read: up to the extensible header's sub-format.
constexpr std::size_t kFormatBytes = 26;

// The division drops an odd last byte of 16-bit data. From 8 bits, 0 becomes -32768, 128 becomes 0
// and 255 becomes 32512.
std::vector<std::int16_t> Decode(std::span<const std::uint8_t> data, int bits) {
  const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
  std::vector<std::int16_t> samples(data.size() / bytesPerSample);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (bits == 16)
      samples[i] = static_cast<std::int16_t>(ReadU16(data, 2 * i));
    else  // 8-bit WAV samples are unsigned around 128
      samples[i] = static_cast<std::int16_t>((data[i] - 128) * 256);
  }
  return samples;
}

}  // namespace

// What a WAV header says: the format and where the samples are.
struct AudioClip::Layout {
  int channels = 0;
  int frequency = 0;
  int bits = 0;
  std::uint64_t dataAt = 0;    // bytes from the start
  std::uint64_t dataSize = 0;  // bytes

  // Rounds down to whole frames: 10 bytes of 16-bit stereo are 2 frames. Needs nonzero bits and
  // channels, which Parse has checked in a layout it returns.
  std::size_t frames() const {
    return static_cast<std::size_t>(dataSize / static_cast<std::uint64_t>(bits / 8) /
                                    static_cast<std::uint64_t>(channels));
  }

  // `read(at, n)` gives the n bytes at offset `at` of the `size` bytes (or
  // fewer when it cannot). Empty when they are no PCM WAV of 8 or 16 bits,
  // mono or stereo, with its data chunk whole.
  template <class Read>
  static std::optional<Layout> Parse(std::uint64_t size, Read read) {
    const std::vector<std::uint8_t> header = read(0, 12);
    if (size < 12 || header.size() < 12 || !TagIs(header, 0, "RIFF") || !TagIs(header, 8, "WAVE"))
      return std::nullopt;
    Layout l;
    bool haveFormat = false;
    // Chunks follow the 12-byte header, each padded to an even length.
    for (std::uint64_t at = 12; at + 8 <= size;) {
      const std::vector<std::uint8_t> chunk = read(at, 8);
      if (chunk.size() < 8) return std::nullopt;
      const std::uint32_t chunkSize = ReadU32(chunk, 4);
      const std::uint64_t body = at + 8;
      // The loop condition keeps body within size, so this subtraction cannot wrap.
      if (chunkSize > size - body) return std::nullopt;  // truncated chunk
      if (TagIs(chunk, 0, "fmt ") && chunkSize >= 16) {
        const std::vector<std::uint8_t> f =
            read(body, std::min<std::size_t>(chunkSize, kFormatBytes));
        if (f.size() < 16) return std::nullopt;
        const std::uint16_t format = ReadU16(f, 0);
        l.channels = ReadU16(f, 2);
        // A rate too big for int turns negative here and is refused by the range check below.
        l.frequency = static_cast<int>(ReadU32(f, 4));
        l.bits = ReadU16(f, 14);
        bool pcm = format == kFormatPcm;
        // The extensible header carries the real format in its sub-format GUID.
        if (format == kFormatExtensible && chunkSize >= kFormatBytes && f.size() >= kFormatBytes)
          pcm = ReadU16(f, 24) == kFormatPcm;
        if (!pcm || (l.channels != 1 && l.channels != 2) || (l.bits != 8 && l.bits != 16) ||
            l.frequency <= 0 || l.frequency > 384000)
          return std::nullopt;
        haveFormat = true;
      } else if (TagIs(chunk, 0, "data") && haveFormat) {
        // Only a data chunk after a format chunk counts; an earlier one is skipped like an unknown
        // chunk, since its samples could not be interpreted yet.
        l.dataAt = body;
        l.dataSize = chunkSize;
        return l;
      }
      // A 5-byte chunk at 12 has its body at 20 and a pad byte, so the next one starts at 26.
      at = body + chunkSize + (chunkSize & 1u);
    }
    return std::nullopt;
  }
};

// Channel counts other than 2 become mono and a rate of zero or less becomes 22050, so neither
// length() nor the frame count divides by zero.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels,
                     int frequency, std::string path)
    : name_(std::move(name)),
      path_(std::move(path)),
      channels_(channels == 2 ? 2 : 1),
      frequency_(frequency > 0 ? frequency : 22050),
      samples_(std::move(samples)) {
  // A trailing partial frame would make frameCount() disagree with samples().
  samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
  frames_ = samples_.size() / static_cast<std::size_t>(channels_);
}

// Takes the frame count from the header, so length() works before any sample is read. The layout
// must come from Parse, as nothing is checked here.
AudioClip::AudioClip(std::string name, std::string path, std::shared_ptr<const FileSource> files,
                     const Layout& layout)
    : name_(std::move(name)),
      path_(std::move(path)),
      files_(std::move(files)),
      channels_(layout.channels),
      frequency_(layout.frequency),
      frames_(layout.frames()),
      fileBits_(layout.bits),
      fileDataAt_(layout.dataAt) {}

const std::vector<std::int16_t>& AudioClip::samples() const {
  if (fileBits_ != 0) std::call_once(read_, [this] { ReadSamples(); });
  return samples_;
}

void AudioClip::ReadSamples() const {
  // Sized from frames_, so that the samples always match frameCount(), even when the data chunk
  // ends in a partial frame.
  const std::size_t count = frames_ * static_cast<std::size_t>(channels_);
  std::vector<std::uint8_t> bytes(count * static_cast<std::size_t>(fileBits_ / 8));
  const std::unique_ptr<DataFile> file = files_ ? files_->Open(path_) : nullptr;
  const auto got = file ? file->ReadAt(fileDataAt_, bytes) : std::nullopt;
  // The file may have changed since its header was read, so a short read counts as a failure.
  // Silence of full length keeps frame indexes within the vector.
  if (!got || *got != bytes.size()) {
    Log::Warning("audio: {} cannot be read any more; it plays as silence", path_);
    samples_.assign(count, 0);
    return;
  }
  samples_ = Decode(bytes, fileBits_);
}

AudioClipPtr AudioClip::FromWav(std::string name, std::span<const std::uint8_t> bytes,
                                std::string path) {
  const auto layout = Layout::Parse(bytes.size(), [&](std::uint64_t at, std::size_t n) {
    // Clamping the offset first keeps the subtraction below from wrapping. Asked for 12 bytes of a
    // 5-byte input, this returns 5, which Parse refuses.
    const auto from = static_cast<std::size_t>(std::min<std::uint64_t>(at, bytes.size()));
    const auto sub = bytes.subspan(from, std::min(n, bytes.size() - from));
    return std::vector<std::uint8_t>(sub.begin(), sub.end());
  });
  if (!layout) return nullptr;
  return std::make_shared<AudioClip>(
      std::move(name),
      Decode(bytes.subspan(static_cast<std::size_t>(layout->dataAt),
                           static_cast<std::size_t>(layout->dataSize)),
             layout->bits),
      layout->channels, layout->frequency, std::move(path));
}

AudioClipPtr AudioClip::Load(std::shared_ptr<const FileSource> files, const std::string& path) {
  std::string error;
  const std::unique_ptr<DataFile> file = files ? files->Open(path, &error) : nullptr;
  if (!file) {
    Log::Warning("audio: cannot open sound file {} ({})", path, error);
    return nullptr;
  }
  const auto layout = Layout::Parse(file->size(), [&](std::uint64_t at, std::size_t n) {
    std::vector<std::uint8_t> b(n);
    // Shrinks to the bytes really read; a failed read leaves none, which Parse treats as too
    // short.
    b.resize(file->ReadAt(at, b).value_or(0));
    return b;
  });
  if (!layout) {
    Log::Warning("audio: {} is not a PCM WAV file of 8 or 16 bits, mono or stereo", path);
    return nullptr;
  }
  // The name is the file's stem: what follows the last '/', up to its last '.'.
  std::string name = path.substr(path.find_last_of('/') + 1);
  // "sounds/horn.v2.wav" gives "horn.v2". A name whose only dot comes first, such as ".wav", stays
  // whole instead of becoming empty.
  if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  // The constructor is private, so make_shared could not call it.
  return AudioClipPtr(new AudioClip(std::move(name), path, std::move(files), *layout));
}

}  // namespace cs
