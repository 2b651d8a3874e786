#pragma once
// A sound: 16-bit PCM frames in memory, mono or stereo, at its own sample
// rate. Clips are immutable once made and shared between sources through
// AudioClipPtr; a backend keeps its own reference while a clip plays.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace cs {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  // `samples` are interleaved frames of `channels` (1 or 2) at `frequency` Hz.
  AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency,
            std::string path = {});

  // Reads a PCM WAV file (8 or 16 bits, mono or stereo). The clip is named
  // after the file's stem. Null, with a log line, for a missing or malformed
  // file. Loaded clips are kept by path for the rest of the run, so building
  // a scene again does not read its sounds again.
  static AudioClipPtr Load(const std::string& path);
  // The same decoding from bytes in memory; null when they are no such WAV.
  static AudioClipPtr FromWav(std::string name, std::span<const std::uint8_t> bytes,
                              std::string path = {});

  const std::string& name() const { return name_; }
  // The file it came from; empty for a clip made in memory.
  const std::string& path() const { return path_; }
  const std::vector<std::int16_t>& samples() const { return samples_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  // Seconds.
  float length() const {
    return static_cast<float>(static_cast<double>(frameCount()) / frequency_);
  }

 private:
  std::string name_;
  std::string path_;
  std::vector<std::int16_t> samples_;
  int channels_;
  int frequency_;
};

}  // namespace cs
