#pragma once
// The real sound output of the windowed game, on SDL2_mixer. Every voice (a
// source's clip or a one-shot) has a mixer channel of its own, so music and
// cues mix over each other. The channel carries a silent looping chunk and
// this backend's effect writes the clip into it, resampled: that is what lets
// pitch and the loop flag change while a clip plays (the car's engine sound
// is one looping voice whose pitch follows the speed).
//
// SDL2 and SDL2_mixer are loaded when the backend is made, not linked: a run
// with the silent backend never maps them. When the mixer library is missing
// the backend stays closed and says so in the log (AudioSystem then installs
// the silent backend). With no usable sound device the backend opens SDL's
// dummy driver instead, says so in the log, and the game runs silent. One
// instance at a time (the mixer is process-wide); a second one stays closed
// and plays nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace cs {

class MixerLibrary;
class SdlLibrary;

class MixerAudioBackend final : public AudioBackend {
 public:
  struct Options {
    int frequency = 44100;    // output sample rate, Hz
    int channels = 2;         // 1 or 2
    int bufferFrames = 1024;  // device buffer, frames (~23 ms at 44.1 kHz)
    int voices = 32;          // voices that can sound at once
    // The mixer library's file; empty for the system's SDL2_mixer.
    std::string library = {};
  };

  MixerAudioBackend();
  explicit MixerAudioBackend(Options options);
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  std::string_view name() const override { return "SDL2_mixer"; }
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
  void Halt(Voice& voice);
  Voice* Find(AudioVoiceId voice) const;

  Options options_;
  const MixerLibrary* mix_ = nullptr;  // loaded at construction; null when missing
  const SdlLibrary* sdl_ = nullptr;
  bool open_ = false;
  bool fallback_ = false;
  std::string driver_;
  std::unique_ptr<Listener> listener_;
  std::vector<std::unique_ptr<Voice>> channelVoice_;  // by mixer channel; null when free
  std::vector<std::uint8_t> silence_;
  void* carrier_ = nullptr;  // the silent Mix_Chunk every channel loops
  AudioVoiceId nextId_ = 1;
  bool warnedFull_ = false;
};

}  // namespace cs
