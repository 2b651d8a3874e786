#pragma once
// A sound emitter on a GameObject: one clip that plays (and may loop), plus
// any number of one-shot cues mixed over it and over each other. It plays
// through the engine's AudioSystem; without one installed it stays silent.
//
// Fields may change at any time; a playing clip picks up loop, volume and
// pitch by the end of the frame. Stop cuts the clip, not the one-shots, which
// run to their end; disabling or destroying the source silences both.
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace cs {

class AudioSystem;

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  bool loop = false;
  float volume = 1.0f;       // 0..1
  float pitch = 1.0f;        // playback rate, 0..3; the car's engine follows its speed here
  bool playOnAwake = false;  // plays `clip` each time the source is enabled

  // Starts `clip` from its beginning, replacing what the source was playing.
  // Nothing plays while the source is disabled or has no clip.
  void Play();
  void Stop();
  // Holds the clip and the one-shots where they are; UnPause (or Play) goes on.
  void Pause();
  void UnPause();
  // Plays `oneShotClip` once at `volume` times `volumeScale`, leaving `clip`
  // alone.
  void PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale = 1.0f);

  // True while the clip plays (a looping clip until stopped); false while
  // paused. One-shots do not count.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // The voice of the clip in the backend (0 when none); tests and tools read it.
  AudioVoiceId voice() const { return voice_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioSystem* System() const;

  AudioVoiceId voice_ = 0;
  bool paused_ = false;
};

}  // namespace cs
