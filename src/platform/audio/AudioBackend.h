#pragma once
// What the audio system asks of a sound output: start a clip on a new voice,
// change or stop that voice, and apply the listener's volume and pause. A
// voice is one playing clip: a source's clip, or one of its one-shots.
// Implementations: MixerAudioBackend (an SDL2 audio device, the windowed game) and
// NullAudioBackend (records what plays; --headless and tests).
//
// Main thread only. The engine's AudioListenerState stays the source of truth
// for the listener; the audio system passes it on every frame.
#include <cstdint>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace cs {

// 0 is no voice.
using AudioVoiceId = std::uint32_t;

struct AudioVoiceParams {
  float volume = 1.0f;  // linear gain, 0..1
  float pitch = 1.0f;   // playback rate: 2 is an octave up and twice as fast
  bool loop = false;    // may change while the voice plays
  bool paused = false;  // the voice holds its place and is silent
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual std::string_view name() const = 0;
  // Plays `clip` from its start. 0 when nothing can play (no clip, an empty
  // clip, no device). `oneShot` marks a fire-and-forget cue, for the record.
  virtual AudioVoiceId Start(const AudioClipPtr& clip, const AudioVoiceParams& params,
                             bool oneShot) = 0;
  // Cuts the voice if it still plays.
  virtual void Stop(AudioVoiceId voice) = 0;
  virtual void Update(AudioVoiceId voice, const AudioVoiceParams& params) = 0;
  // True from Start until the voice is stopped or a non-looping voice ends.
  // A paused voice still counts as playing here.
  virtual bool IsPlaying(AudioVoiceId voice) const = 0;
  // Listener volume 0..1 over everything; pause holds every voice.
  virtual void SetListener(float volume, bool pause) = 0;
  // Once at the start of every frame: `now` is the engine's unscaled time and
  // `dt` the unscaled frame time, seconds.
  virtual void Advance(double now, double dt) = 0;
};

}  // namespace cs
