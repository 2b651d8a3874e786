#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/engine/Log.h"

namespace cs {
namespace {

std::uint32_t ReadU32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}
std::uint16_t ReadU16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
bool TagIs(std::span<const std::uint8_t> b, std::size_t at, const char (&tag)[5]) {
  return std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels,
                     int frequency, std::string path)
    : name_(std::move(name)),
      path_(std::move(path)),
      samples_(std::move(samples)),
      channels_(channels == 2 ? 2 : 1),
      frequency_(frequency > 0 ? frequency : 22050) {
  // A trailing partial frame would make frameCount() disagree with samples().
  samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
}

AudioClipPtr AudioClip::FromWav(std::string name, std::span<const std::uint8_t> bytes,
                                std::string path) {
  if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) return nullptr;
  int channels = 0, frequency = 0, bits = 0;
  bool haveFormat = false;
  // Chunks follow the 12-byte header, each padded to an even length.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = ReadU32(bytes, at + 4);
    const std::size_t body = at + 8;
    if (size > bytes.size() - body) return nullptr;  // truncated chunk
    if (TagIs(bytes, at, "fmt ") && size >= 16) {
      const std::uint16_t format = ReadU16(bytes, body);
      channels = ReadU16(bytes, body + 2);
      frequency = static_cast<int>(ReadU32(bytes, body + 4));
      bits = ReadU16(bytes, body + 14);
      bool pcm = format == kFormatPcm;
      // The extensible header carries the real format in its sub-format GUID.
      if (format == kFormatExtensible && size >= 26) pcm = ReadU16(bytes, body + 24) == kFormatPcm;
      if (!pcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || frequency <= 0 ||
          frequency > 384000)
        return nullptr;
      haveFormat = true;
    } else if (TagIs(bytes, at, "data") && haveFormat) {
      const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
      std::vector<std::int16_t> samples(size / bytesPerSample);
      for (std::size_t i = 0; i < samples.size(); ++i) {
        if (bits == 16)
          samples[i] = static_cast<std::int16_t>(ReadU16(bytes, body + 2 * i));
        else  // 8-bit WAV samples are unsigned around 128
          samples[i] = static_cast<std::int16_t>((bytes[body + i] - 128) * 256);
      }
      return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, frequency,
                                         std::move(path));
    }
    at = body + size + (size & 1u);
  }
  return nullptr;
}

AudioClipPtr AudioClip::Load(const std::string& path) {
  // Lifetime: the run. The game's sounds are a few hundred kilobytes.
  static std::map<std::string, AudioClipPtr> loaded;
  if (auto it = loaded.find(path); it != loaded.end()) return it->second;

  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("audio: cannot open sound file {}", path);
    return nullptr;
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  AudioClipPtr clip = FromWav(std::filesystem::path(path).stem().string(), bytes, path);
  if (!clip) {
    Log::Warning("audio: {} is not a PCM WAV file of 8 or 16 bits, mono or stereo", path);
    return nullptr;
  }
  loaded.emplace(path, clip);
  return clip;
}

}  // namespace cs
