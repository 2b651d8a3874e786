#pragma once
// The real sound output of the windowed game: a mixer on an SDL2 audio
// device. Every voice (a source's clip or a one-shot) is mixed from its own
// play position, resampled, into the device's buffer on SDL's audio thread,
// so music and cues mix over each other and pitch and the loop flag can
// change while a clip plays (the car's engine sound is one looping voice
// whose pitch follows the speed).
//
// SDL's audio subsystem starts when the backend is made: a run with the
// silent backend never opens a device. When the device is held by
// another backend, the backend stays closed and says so in the log
// (AudioSystem then installs the silent backend). With no usable sound
// device it opens SDL's dummy driver instead, says so in the log, and the
// game runs silent. One instance at a time; a second one stays closed and
// plays nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace cs {

class SdlLibrary;

class MixerAudioBackend final : public AudioBackend {
 public:
  struct Options {
    int frequency = 44100;    // output sample rate, Hz
    int channels = 2;         // 1 or 2
    int bufferFrames = 1024;  // device buffer, frames (~23 ms at 44.1 kHz)
    int voices = 32;          // voices that can sound at once
  };

  MixerAudioBackend();
  explicit MixerAudioBackend(Options options);
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  std::string_view name() const override { return "mixer"; }
  AudioVoiceId Start(const AudioClipPtr& clip, const AudioVoiceParams& params,
                     bool oneShot) override;
  void Stop(AudioVoiceId voice) override;
  void Update(AudioVoiceId voice, const AudioVoiceParams& params) override;
  bool IsPlaying(AudioVoiceId voice) const override;
  void SetListener(float volume, bool pause) override;
  void Advance(double now, double dt) override;

  bool isOpen() const { return open_; }
  // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", "disk"...).
  const std::string& driver() const { return driver_; }
  bool onDummyFallback() const { return fallback_; }
  // The output format: 16-bit signed samples, native byte order.
  int frequency() const { return options_.frequency; }
  int channels() const { return options_.channels; }

 private:
  struct Voice;
  struct Listener;
  bool TryOpen(std::string& failure);
  // Takes voice `index` out of the list under the device lock and frees it.
  void Remove(std::size_t index);
  Voice* Find(AudioVoiceId voice) const;
  // The device callback (SDL's audio thread, under the device lock).
  static void Fill(void* self, std::uint8_t* stream, int len);

  Options options_;
  const SdlLibrary* sdl_ = nullptr;  // loaded at construction; null when missing
  bool open_ = false;
  bool fallback_ = false;
  std::uint32_t device_ = 0;  // SDL_AudioDeviceID
  std::string driver_;
  std::unique_ptr<Listener> listener_;
  // Playing voices. Changed only on the main thread, under the device lock;
  // read by the callback under it. Reserved for `voices` at opening.
  std::vector<std::unique_ptr<Voice>> voices_;
  std::vector<float> mixBuffer_;  // the callback's sums, one buffer of samples
  AudioVoiceId nextId_ = 1;
  bool warnedFull_ = false;
};

}  // namespace cs
