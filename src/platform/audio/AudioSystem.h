#pragma once
// The engine's audio: owns the backend, starts and stops the voices of the
// AudioSources, and once per frame passes on the listener's volume and pause
// (the engine's AudioListenerState, the one place they are kept) and every
// source's loop, volume and pitch. Time scale does not touch audio: the game
// mutes with the listener volume and pauses with the listener pause.
//
// While the engine's game events are recorded or printed, each clip that
// starts playing is reported as a "sound" event with fields "clip" (its
// name), "loop" (the loop flag as it stands at the end of the frame in which
// it started, or when it was stopped if sooner, so a flag set right after
// Play counts), "oneShot" and "source" (the object's name). The event is sent
// at the end of that frame.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/engine/EngineSubsystem.h"
#include "platform/engine/Ref.h"

namespace cs {

class AudioSource;
class Engine;

class AudioSystem final : public EngineSubsystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  // Adds the audio system to `engine`: the recording null backend when the
  // engine is headless, the mixer otherwise (OpenBackend).
  static AudioSystem& Install(Engine& engine);
  // The mixer backend made with `mixer`; the null backend, with a log line,
  // when the mixer cannot open (its library missing, no device and no dummy
  // driver, or held by another backend), so that sounds still keep their
  // time as they do headless.
  static std::unique_ptr<AudioBackend> OpenBackend(const MixerAudioBackend::Options& mixer);
  static AudioSystem& Install(Engine& engine, std::unique_ptr<AudioBackend> backend);

  AudioBackend& backend() { return *backend_; }

  // The calls of AudioSource. Start returns the new voice (0 if none).
  AudioVoiceId Start(AudioSource& owner, const AudioClipPtr& clip, bool oneShot, float volumeScale);
  void Stop(AudioVoiceId voice);
  void StopAllOf(const AudioSource& owner);
  bool IsPlaying(AudioVoiceId voice) const;
  // Passes the owner's fields to its voices now instead of at the frame's end.
  void Refresh(const AudioSource& owner);

  void BeginFrame(Engine& engine) override;
  void EndFrame(Engine& engine) override;

 private:
  struct Voice {
    AudioVoiceId id;
    Ref<AudioSource> owner;
    const AudioSource* ownerKey;  // identity only, for StopAllOf after the owner is gone
    bool oneShot;
    float volumeScale;
    AudioVoiceParams params;
  };
  struct PendingStart {
    AudioVoiceId id;
    std::string clip;
    std::string source;
    bool oneShot;
    bool loop;
  };
  // Reads the owner's fields into the voice and the backend.
  void Sync(Voice& voice);
  void ApplyListener(Engine& engine);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  std::vector<PendingStart> pending_;
};

}  // namespace cs
