#pragma once
// The silent backend of --headless and the tests. It plays nothing but keeps
// time like a device would, so a clip ends after its length (divided by its
// pitch) of unscaled frame time, a looping clip goes round, and the listener
// pause holds everything. Every start, one-shot and stop is recorded with its
// clip's name and the time it happened.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace cs {

class NullAudioBackend final : public AudioBackend {
 public:
  enum class RecordKind { Play, OneShot, Stop };
  struct Record {
    RecordKind kind;
    std::string clip;
    double time = 0.0;  // the engine's unscaled seconds
    AudioVoiceId voice = 0;
    AudioVoiceParams params;  // at the time of the record
  };

  std::string_view name() const override { return "null"; }
  AudioVoiceId Start(const AudioClipPtr& clip, const AudioVoiceParams& params,
                     bool oneShot) override;
  void Stop(AudioVoiceId voice) override;
  void Update(AudioVoiceId voice, const AudioVoiceParams& params) override;
  bool IsPlaying(AudioVoiceId voice) const override;
  void SetListener(float volume, bool pause) override;
  void Advance(double now, double dt) override;

  const std::vector<Record>& records() const { return records_; }
  void ClearRecords() { records_.clear(); }
  // Names of the clips recorded as `kind`, in order.
  std::vector<std::string> Clips(RecordKind kind) const;
  std::size_t Count(RecordKind kind, std::string_view clip) const;
  // Clips that would be heard now (paused voices included), in start order.
  std::vector<std::string> PlayingClips() const;
  // Seconds into its clip; -1 for a voice that does not play.
  double PositionOf(AudioVoiceId voice) const;
  // Times a looping voice has gone back to its start.
  int LoopsOf(AudioVoiceId voice) const;
  float listenerVolume() const { return listenerVolume_; }
  bool listenerPaused() const { return listenerPaused_; }

 private:
  struct Voice {
    AudioVoiceId id;
    AudioClipPtr clip;
    AudioVoiceParams params;
    double position = 0.0;  // seconds into the clip
    int loops = 0;
  };
  const Voice* Find(AudioVoiceId voice) const;

  std::vector<Voice> voices_;  // playing voices, in start order
  std::vector<Record> records_;
  AudioVoiceId nextId_ = 1;
  double now_ = 0.0;
  float listenerVolume_ = 1.0f;
  bool listenerPaused_ = false;
};

}  // namespace cs
