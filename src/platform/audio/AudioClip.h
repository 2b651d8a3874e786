#pragma once
// A sound: 16-bit PCM frames in memory, mono or stereo, at its own sample
// rate. Clips are immutable once made and shared between sources through
// AudioClipPtr; a backend keeps its own reference while a clip plays.
//
// A clip loaded from a file knows its format and length from the file's
// header and reads its samples on first use (samples()): the silent backend
// of headless runs only counts time and never needs them, and the windowed
// game holds only the sounds it has played.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace cs {

class FileSource;
class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  // `samples` are interleaved frames of `channels` (1 or 2) at `frequency` Hz.
  AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency,
            std::string path = {});
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Reads the header of a PCM WAV file from `files` (8 or 16 bits, mono or
  // stereo); the samples follow on first use, from the same source, which
  // the clip keeps. The clip is named after the file's stem. Null, with a
  // log line, for a missing or malformed file. Reads the file at every call:
  // an engine's AudioClipCache keeps what it loaded.
  static AudioClipPtr Load(std::shared_ptr<const FileSource> files, const std::string& path);
  // The same decoding from bytes in memory, samples and all; null when they
  // are no such WAV.
  static AudioClipPtr FromWav(std::string name, std::span<const std::uint8_t> bytes,
                              std::string path = {});

  const std::string& name() const { return name_; }
  // The file it came from; empty for a clip made in memory.
  const std::string& path() const { return path_; }
  // frameCount() * channels() samples. A loaded clip reads them from its
  // file at the first call (any thread; later calls wait for the first); if
  // the file can no longer be read they are silence, with a log line.
  const std::vector<std::int16_t>& samples() const;
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  std::size_t frameCount() const { return frames_; }
  // Seconds.
  float length() const {
    return static_cast<float>(static_cast<double>(frameCount()) / frequency_);
  }

 private:
  struct Layout;
  AudioClip(std::string name, std::string path, std::shared_ptr<const FileSource> files,
            const Layout& layout);
  void ReadSamples() const;

  std::string name_;
  std::string path_;
  std::shared_ptr<const FileSource> files_;  // where a loaded clip's samples are read
  int channels_;
  int frequency_;
  std::size_t frames_ = 0;
  // Where a loaded clip's samples are in its file; 0 bits for a clip whose
  // samples were given or decoded at once.
  int fileBits_ = 0;
  std::uint64_t fileDataAt_ = 0;
  mutable std::once_flag read_;
  mutable std::vector<std::int16_t> samples_;
};

}  // namespace cs
