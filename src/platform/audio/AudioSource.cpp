/*
 * Maps one source's play, stop and pause calls onto voices of the engine's AudioSystem. Only the
 * main clip's voice id is kept; one-shot voices are reached through the system by their owner. The
 * system reads the paused flag back from the source, so that flag is set before Start or Refresh
 * is called.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"

namespace cs {

AudioSystem* AudioSource::System() const {
  return engine().GetSubsystem<AudioSystem>();
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;
  AudioSystem* system = System();
  if (!system) return;
  if (voice_) system->Stop(voice_);
  paused_ = false;
  voice_ = clip ? system->Start(*this, clip, false, 1.0f) : 0;
}

void AudioSource::Stop() {
  if (voice_)
    if (AudioSystem* system = System()) system->Stop(voice_);
  voice_ = 0;
  paused_ = false;
}

void AudioSource::Pause() {
  paused_ = true;
  if (AudioSystem* system = System()) system->Refresh(*this);
}

void AudioSource::UnPause() {
  paused_ = false;
  if (AudioSystem* system = System()) system->Refresh(*this);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale) {
  if (!oneShotClip || !isActiveAndEnabled()) return;
  if (AudioSystem* system = System()) system->Start(*this, oneShotClip, true, volumeScale);
}

// voice_ keeps its id after a clip runs out, so the system has to be asked whether it still
// sounds.
bool AudioSource::isPlaying() const {
  if (!voice_ || paused_) return false;
  AudioSystem* system = System();
  return system && system->IsPlaying(voice_);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  if (AudioSystem* system = System()) system->StopAllOf(*this);
  voice_ = 0;
  paused_ = false;
}

void AudioSource::OnDestroy() {
  if (AudioSystem* system = System()) system->StopAllOf(*this);
  voice_ = 0;
}

}  // namespace cs
