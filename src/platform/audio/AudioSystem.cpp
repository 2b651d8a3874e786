/*
 * Keeps the list of live voices and carries their sources' settings to the backend. Start and Stop
 * act on the backend at once; field changes reach it through Sync, either on Refresh or at the end
 * of the frame. BeginFrame advances the backend before dropping finished voices, and EndFrame
 * syncs the rest, stops voices without a source and then reports the sounds started. Those reports
 * wait in a separate list, so a sound is reported even if its voice has already ended.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace cs {
namespace {
// The pitch range a voice accepts; below 0 would mean playing backwards.
constexpr float kMaxPitch = 3.0f;
}  // namespace

// A null backend is replaced by the silent one, so the other methods can use backend_ without
// checking it.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

AudioSystem::~AudioSystem() {
  for (const Voice& v : voices_) backend_->Stop(v.id);
}

AudioSystem& AudioSystem::Install(Engine& engine) {
  if (engine.headless()) return Install(engine, std::make_unique<NullAudioBackend>());
  return Install(engine, OpenBackend(MixerAudioBackend::Options{}));
}

std::unique_ptr<AudioBackend> AudioSystem::OpenBackend(const MixerAudioBackend::Options& mixer) {
  auto backend = std::make_unique<MixerAudioBackend>(mixer);
  if (backend->isOpen()) return backend;
  Log::Warning("audio: the mixer did not open; the silent backend plays instead");
  return std::make_unique<NullAudioBackend>();
}

// The listener's state is applied right away, so a sound started before the first frame already
// gets the right volume and pause.
AudioSystem& AudioSystem::Install(Engine& engine, std::unique_ptr<AudioBackend> backend) {
  auto& system = engine.AddSubsystem(std::make_unique<AudioSystem>(std::move(backend)));
  Log::Info("audio: {} backend", system.backend().name());
  system.ApplyListener(engine);
  return system;
}

AudioVoiceId AudioSystem::Start(AudioSource& owner, const AudioClipPtr& clip, bool oneShot,
                                float volumeScale) {
  Voice voice{0, Ref<AudioSource>(&owner), &owner, oneShot, volumeScale, {}};
  // The id is still 0, so Sync only fills in the params and makes no backend call; the voice then
  // starts with its final volume, pitch and pause.
  Sync(voice);
  voice.id = backend_->Start(clip, voice.params, oneShot);
  if (!voice.id) return 0;
  voices_.push_back(voice);
  if (owner.engine().events().active())
    pending_.push_back(
        PendingStart{voice.id, clip->name(), owner.gameObject().name, oneShot, voice.params.loop});
  return voice.id;
}

// An unknown id is ignored, so a source may pass the id of a voice that has already finished.
void AudioSystem::Stop(AudioVoiceId id) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [id](auto& v) { return v.id == id; });
  if (it == voices_.end()) return;
  Sync(*it);  // so a start reported at the frame's end shows the flags it ended with
  backend_->Stop(id);
  voices_.erase(it);
}

// Ids are collected first because Stop erases from voices_, which would invalidate a loop running
// over it.
void AudioSystem::StopAllOf(const AudioSource& owner) {
  std::vector<AudioVoiceId> ids;
  for (const Voice& v : voices_)
    if (v.ownerKey == &owner) ids.push_back(v.id);
  for (AudioVoiceId id : ids) Stop(id);
}

bool AudioSystem::IsPlaying(AudioVoiceId voice) const {
  return voice && backend_->IsPlaying(voice);
}

void AudioSystem::Refresh(const AudioSource& owner) {
  for (Voice& v : voices_)
    if (v.ownerKey == &owner) Sync(v);
}

// Does nothing once the owner is gone, so the voice keeps its last params. The owner's volume is
// clamped before the one-shot scale applies: 1.5 with a scale of 0.5 gives 0.5.
void AudioSystem::Sync(Voice& voice) {
  const AudioSource* owner = voice.owner.Get();
  if (!owner) return;
  AudioVoiceParams params;
  params.volume = std::clamp(owner->volume, 0.0f, 1.0f) * std::max(0.0f, voice.volumeScale);
  params.pitch = std::clamp(owner->pitch, 0.0f, kMaxPitch);
  // A one-shot ignores its source's loop flag, since the source keeps no id with which to stop it
  // alone.
  params.loop = !voice.oneShot && owner->loop;
  params.paused = owner->isPaused();
  // The backend holds the last params it was given (its Update only stores
  // them): the same again would change nothing.
  if (voice.id && params.volume == voice.params.volume && params.pitch == voice.params.pitch &&
      params.loop == voice.params.loop && params.paused == voice.params.paused)
    return;
  voice.params = params;
  if (!voice.id) return;
  backend_->Update(voice.id, voice.params);
  // Keeps a start that is not yet reported in line with a loop flag changed after Play.
  for (PendingStart& p : pending_)
    if (p.id == voice.id) p.loop = voice.params.loop;
}

void AudioSystem::ApplyListener(Engine& engine) {
  const AudioListenerState& listener = engine.audioListener();
  // A covered game is silent as well as still (Engine::SetCovered).
  backend_->SetListener(std::clamp(listener.volume, 0.0f, 1.0f),
                        listener.pause || engine.covered());
}

void AudioSystem::BeginFrame(Engine& engine) {
  ApplyListener(engine);
  backend_->Advance(engine.time().unscaledTime(), engine.time().unscaledDeltaTime());
  std::erase_if(voices_, [this](const Voice& v) { return !backend_->IsPlaying(v.id); });
}

void AudioSystem::EndFrame(Engine& engine) {
  ApplyListener(engine);
  // A source's OnDestroy stops its voices; one whose source is gone anyway
  // is stopped here rather than left looping with nobody to stop it.
  std::vector<AudioVoiceId> orphans;
  for (Voice& v : voices_) {
    if (v.owner)
      Sync(v);
    else
      orphans.push_back(v.id);
  }
  // Stopping is put off until the loop above has ended, because Stop erases from voices_.
  for (AudioVoiceId id : orphans) Stop(id);
  std::erase_if(voices_, [this](const Voice& v) { return !backend_->IsPlaying(v.id); });

  // The list is taken out before emitting, so a sound started in response to an event joins the
  // next frame's reports instead of changing the list being walked.
  auto pending = std::move(pending_);
  pending_.clear();
  for (PendingStart& p : pending)
    engine.Emit("sound", {{"clip", std::move(p.clip)},
                          {"loop", p.loop},
                          {"oneShot", p.oneShot},
                          {"source", std::move(p.source)}});
}

}  // namespace cs
