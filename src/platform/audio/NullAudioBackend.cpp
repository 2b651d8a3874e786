/*
 * Simulates playback as plain bookkeeping: Start adds a voice to one list and a record to another,
 * Advance moves unpaused voices along their clips and drops the finished ones, and Stop removes a
 * voice early. The queries read these same two lists, so a voice counts as playing exactly as long
 * as it is in voices_. Records carry the time given to the last Advance.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace cs {

AudioVoiceId NullAudioBackend::Start(const AudioClipPtr& clip, const AudioVoiceParams& params,
                                     bool oneShot) {
  // Real ids count up from 1, so 0 marks a start that made no voice and no record.
  if (!clip || clip->frameCount() == 0) return 0;
  const AudioVoiceId id = nextId_++;
  voices_.push_back(Voice{id, clip, params});
  records_.push_back(
      Record{oneShot ? RecordKind::OneShot : RecordKind::Play, clip->name(), now_, id, params});
  return id;
}

void NullAudioBackend::Stop(AudioVoiceId voice) {
  auto it = std::find_if(voices_.begin(), voices_.end(),
                         [voice](const Voice& v) { return v.id == voice; });
  if (it == voices_.end()) return;
  // Written before the erase, since the name and the last updated params come from the voice. An
  // unknown or ended id leaves no record.
  records_.push_back(Record{RecordKind::Stop, it->clip->name(), now_, voice, it->params});
  voices_.erase(it);
}

void NullAudioBackend::Update(AudioVoiceId voice, const AudioVoiceParams& params) {
  for (Voice& v : voices_)
    if (v.id == voice) v.params = params;
}

bool NullAudioBackend::IsPlaying(AudioVoiceId voice) const {
  return Find(voice) != nullptr;
}

void NullAudioBackend::SetListener(float volume, bool pause) {
  listenerVolume_ = volume;
  listenerPaused_ = pause;
}

void NullAudioBackend::Advance(double now, double dt) {
  // The clock moves on even under the listener pause, so records made then still get the current
  // time.
  now_ = now;
  if (listenerPaused_) return;
  for (Voice& v : voices_) {
    if (v.params.paused) continue;
    // A negative pitch counts as 0: the voice stands still instead of running backwards.
    v.position += dt * std::max(0.0f, v.params.pitch);
    const double length = v.clip->length();
    if (v.position < length) continue;
    if (v.params.loop) {
      // One long step can pass the end several times: a 2 s clip at 5 s adds 2 loops and goes on
      // from 1 s.
      v.loops += static_cast<int>(v.position / length);
      v.position = std::fmod(v.position, length);
    }
  }
  // A voice that reached its end without the loop flag has ended; it was not
  // stopped, so it leaves no record.
  std::erase_if(voices_,
                [](const Voice& v) { return !v.params.loop && v.position >= v.clip->length(); });
}

std::vector<std::string> NullAudioBackend::Clips(RecordKind kind) const {
  std::vector<std::string> out;
  for (const Record& r : records_)
    if (r.kind == kind) out.push_back(r.clip);
  return out;
}

std::size_t NullAudioBackend::Count(RecordKind kind, std::string_view clip) const {
  return static_cast<std::size_t>(std::count_if(
      records_.begin(), records_.end(), [&](auto& r) { return r.kind == kind && r.clip == clip; }));
}

std::vector<std::string> NullAudioBackend::PlayingClips() const {
  std::vector<std::string> out;
  for (const Voice& v : voices_) out.push_back(v.clip->name());
  return out;
}

double NullAudioBackend::PositionOf(AudioVoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->position : -1.0;
}

int NullAudioBackend::LoopsOf(AudioVoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->loops : 0;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(AudioVoiceId voice) const {
  for (const Voice& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

}  // namespace cs
