#include "platform/audio/MixerAudioBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/sdl/SdlLibrary.h"

namespace cs {
namespace {
// One sound device per process for the game: only one backend may hold it.
std::atomic<bool> g_mixerHeld{false};
}  // namespace

struct MixerAudioBackend::Listener {
  std::atomic<float> volume{1.0f};
  std::atomic<bool> pause{false};
};

// Shared between the main thread (atomics) and the device's audio thread
// (everything else, after Start). Added to and taken out of the voice list
// only under the device lock, so the audio thread never sees one half made
// or freed.
struct MixerAudioBackend::Voice {
  AudioVoiceId id = 0;
  AudioClipPtr clip;
  const std::vector<std::int16_t>* samples = nullptr;  // the clip's, read before the voice starts
  const Listener* listener = nullptr;
  int outChannels = 2;
  double step = 1.0;      // clip frames per output frame at pitch 1
  double position = 0.0;  // clip frames; audio thread only
  std::atomic<float> volume{1.0f};
  std::atomic<float> pitch{1.0f};
  std::atomic<bool> loop{false};
  std::atomic<bool> paused{false};
  std::atomic<bool> ended{false};

  void Set(const AudioVoiceParams& p) {
    volume = p.volume;
    pitch = p.pitch;
    loop = p.loop;
    paused = p.paused;
  }

  // Adds this voice to `out` (interleaved frames of `outChannels`) from its
  // own play position, linearly interpolated. Audio thread.
  void MixInto(float* out, std::size_t frames) {
    if (ended || paused || listener->pause) return;
    const float gain = volume * listener->volume;
    const double inc = step * pitch;
    const bool looping = loop;
    const auto& s = *samples;
    const std::size_t inChannels = static_cast<std::size_t>(clip->channels());
    const double n = static_cast<double>(clip->frameCount());
    const std::size_t last = clip->frameCount() - 1;
    for (std::size_t f = 0; f < frames; ++f) {
      if (position >= n) {
        if (!looping) {
          ended = true;
          return;
        }
        position = std::fmod(position, n);
      }
      const auto i0 = static_cast<std::size_t>(position);
      // Past the last frame a looping clip reads on from its first.
      const std::size_t i1 = i0 < last ? i0 + 1 : (looping ? 0 : last);
      const float frac = static_cast<float>(position - static_cast<double>(i0));
      for (int c = 0; c < outChannels; ++c) {
        const std::size_t ic = std::min<std::size_t>(static_cast<std::size_t>(c), inChannels - 1);
        const float a = s[i0 * inChannels + ic];
        const float b = s[i1 * inChannels + ic];
        out[f * static_cast<std::size_t>(outChannels) + static_cast<std::size_t>(c)] +=
            (a + (b - a) * frac) * gain;
      }
      position += inc;
    }
  }
};

// The device callback: the sum of every voice, clipped to 16 bits.
void MixerAudioBackend::Fill(void* self, Uint8* stream, int len) {
  auto& backend = *static_cast<MixerAudioBackend*>(self);
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  const std::size_t samples = static_cast<std::size_t>(len) / sizeof(std::int16_t);
  const std::size_t outChannels = static_cast<std::size_t>(backend.options_.channels);
  // In pieces of the buffer made at opening: nothing is allocated here.
  for (std::size_t done = 0; done < samples;) {
    const std::size_t n = std::min(samples - done, backend.mixBuffer_.size());
    std::fill_n(backend.mixBuffer_.begin(), n, 0.0f);
    for (auto& v : backend.voices_) v->MixInto(backend.mixBuffer_.data(), n / outChannels);
    for (std::size_t i = 0; i < n; ++i)
      out[done + i] = static_cast<std::int16_t>(
          std::lrint(std::clamp(backend.mixBuffer_[i], -32768.0f, 32767.0f)));
    done += n;
  }
}

MixerAudioBackend::MixerAudioBackend() : MixerAudioBackend(Options{}) {}

MixerAudioBackend::MixerAudioBackend(Options options)
    : options_(options), listener_(std::make_unique<Listener>()) {
  options_.channels = options_.channels == 1 ? 1 : 2;
  options_.voices = std::max(1, options_.voices);
  options_.bufferFrames = std::max(64, options_.bufferFrames);
  sdl_ = SdlLibrary::Load();
  if (g_mixerHeld.exchange(true)) {
    Log::Error(
        "audio: the sound device is already in use by another backend; this one stays "
        "silent");
    return;
  }
  std::string failure;
  if (!TryOpen(failure)) {
    Log::Warning(
        "audio: no sound device ({}); falling back to SDL's dummy driver, the game runs "
        "silent",
        failure);
    sdl_->SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    fallback_ = true;
    if (!TryOpen(failure)) {
      Log::Error("audio: the dummy driver failed too ({}); no sound this run", failure);
      sdl_->ResetHint(SDL_HINT_AUDIODRIVER);
      fallback_ = false;
      g_mixerHeld = false;
      return;
    }
  }
  open_ = true;
  const char* driver = sdl_->GetCurrentAudioDriver();
  driver_ = driver ? driver : "";
  voices_.reserve(static_cast<std::size_t>(options_.voices));
  sdl_->PauseAudioDevice(device_, 0);  // the callback starts
  Log::Info("audio: mixer on the '{}' driver, {} Hz, {} channel(s), {} voices", driver_,
            options_.frequency, options_.channels, options_.voices);
}

bool MixerAudioBackend::TryOpen(std::string& failure) {
  if (sdl_->InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure = sdl_->GetError();
    return false;
  }
  // No format changes allowed: SDL converts to the hardware, and the mixing
  // can rely on 16-bit samples at the rate and channel count asked for.
  SDL_AudioSpec want{};
  want.freq = options_.frequency;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(options_.channels);
  want.samples = static_cast<Uint16>(std::min(options_.bufferFrames, 32768));
  want.callback = &MixerAudioBackend::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The callback may run as soon as the device opens (it starts paused, but
  // stays safe to call): the mixing buffer comes first.
  mixBuffer_.assign(
      static_cast<std::size_t>(want.samples) * static_cast<std::size_t>(want.channels), 0.0f);
  device_ = sdl_->OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    failure = sdl_->GetError();
    sdl_->QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

MixerAudioBackend::~MixerAudioBackend() {
  if (!open_) return;
  // Closing waits for the callback to return; nothing plays after it.
  sdl_->CloseAudioDevice(device_);
  voices_.clear();
  sdl_->QuitSubSystem(SDL_INIT_AUDIO);
  if (fallback_) sdl_->ResetHint(SDL_HINT_AUDIODRIVER);
  g_mixerHeld = false;
}

AudioVoiceId MixerAudioBackend::Start(const AudioClipPtr& clip, const AudioVoiceParams& params,
                                      bool /*oneShot*/) {
  if (!open_ || !clip || clip->frameCount() == 0) return 0;
  if (voices_.size() >= static_cast<std::size_t>(options_.voices)) {
    if (!warnedFull_) Log::Warning("audio: all {} voices busy; dropping sounds", options_.voices);
    warnedFull_ = true;
    return 0;
  }
  auto voice = std::make_unique<Voice>();
  voice->id = nextId_++;
  voice->clip = clip;
  // A loaded clip reads its file here, on this thread, never on the audio
  // thread.
  voice->samples = &clip->samples();
  voice->listener = listener_.get();
  voice->outChannels = options_.channels;
  voice->step = static_cast<double>(clip->frequency()) / options_.frequency;
  voice->Set(params);
  const AudioVoiceId id = voice->id;
  // Made in full before the audio thread can see it; the reserved list
  // does not allocate under the lock.
  sdl_->LockAudioDevice(device_);
  voices_.push_back(std::move(voice));
  sdl_->UnlockAudioDevice(device_);
  return id;
}

void MixerAudioBackend::Remove(std::size_t index) {
  std::unique_ptr<Voice> gone;
  sdl_->LockAudioDevice(device_);
  gone = std::move(voices_[index]);
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
  sdl_->UnlockAudioDevice(device_);
  // `gone` is freed here, outside the lock, when the audio thread is done with it.
}

void MixerAudioBackend::Stop(AudioVoiceId id) {
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i]->id == id) {
      Remove(i);
      return;
    }
}

void MixerAudioBackend::Update(AudioVoiceId id, const AudioVoiceParams& params) {
  if (Voice* v = Find(id)) v->Set(params);
}

bool MixerAudioBackend::IsPlaying(AudioVoiceId id) const {
  const Voice* v = Find(id);
  return v && !v->ended;
}

void MixerAudioBackend::SetListener(float volume, bool pause) {
  listener_->volume = volume;
  listener_->pause = pause;
}

void MixerAudioBackend::Advance(double /*now*/, double /*dt*/) {
  // Voices that played to their end give their place back: marked by the
  // audio thread, swept here.
  for (std::size_t i = voices_.size(); i-- > 0;)
    if (voices_[i]->ended) Remove(i);
}

MixerAudioBackend::Voice* MixerAudioBackend::Find(AudioVoiceId id) const {
  // The list changes only on this thread, so reading it needs no lock.
  if (!id) return nullptr;
  for (const auto& v : voices_)
    if (v->id == id) return v.get();
  return nullptr;
}

}  // namespace cs
