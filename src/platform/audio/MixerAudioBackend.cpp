#include "platform/audio/MixerAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/sdl/MixerLibrary.h"
#include "platform/sdl/SdlLibrary.h"

namespace cs {
namespace {
// SDL_mixer is process-wide: only one backend may hold it.
std::atomic<bool> g_mixerHeld{false};

Mix_Chunk* Chunk(void* p) {
  return static_cast<Mix_Chunk*>(p);
}
}  // namespace

struct MixerAudioBackend::Listener {
  std::atomic<float> volume{1.0f};
  std::atomic<bool> pause{false};
};

// Shared between the main thread (atomics) and the mixer's audio thread
// (everything else, after Start). Freed only after its channel is halted,
// which waits for the audio thread to leave the effect.
struct MixerAudioBackend::Voice {
  AudioVoiceId id = 0;
  int channel = -1;
  AudioClipPtr clip;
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

  // The mixer effect: ignores the carrier's silence and writes the clip from
  // this voice's own play position, linearly interpolated.
  static void SDLCALL Mix(int /*channel*/, void* stream, int len, void* udata) {
    Voice& v = *static_cast<Voice*>(udata);
    auto* out = static_cast<std::int16_t*>(stream);
    const std::size_t frames = static_cast<std::size_t>(len) / (2u * v.outChannels);
    std::size_t f = 0;
    if (!v.ended && !v.paused && !v.listener->pause) {
      const float gain = v.volume * v.listener->volume;
      const double inc = v.step * v.pitch;
      const bool loop = v.loop;
      const auto& s = v.clip->samples();
      const std::size_t inChannels = static_cast<std::size_t>(v.clip->channels());
      const double n = static_cast<double>(v.clip->frameCount());
      const std::size_t last = v.clip->frameCount() - 1;
      for (; f < frames; ++f) {
        if (v.position >= n) {
          if (!loop) {
            v.ended = true;
            break;
          }
          v.position = std::fmod(v.position, n);
        }
        const auto i0 = static_cast<std::size_t>(v.position);
        // Past the last frame a looping clip reads on from its first.
        const std::size_t i1 = i0 < last ? i0 + 1 : (loop ? 0 : last);
        const float frac = static_cast<float>(v.position - static_cast<double>(i0));
        for (int c = 0; c < v.outChannels; ++c) {
          const std::size_t ic = std::min<std::size_t>(static_cast<std::size_t>(c), inChannels - 1);
          const float a = s[i0 * inChannels + ic];
          const float b = s[i1 * inChannels + ic];
          const float x = std::clamp((a + (b - a) * frac) * gain, -32768.0f, 32767.0f);
          out[f * static_cast<std::size_t>(v.outChannels) + static_cast<std::size_t>(c)] =
              static_cast<std::int16_t>(std::lrint(x));
        }
        v.position += inc;
      }
    }
    if (f < frames)
      std::memset(out + f * static_cast<std::size_t>(v.outChannels), 0,
                  (frames - f) * 2u * static_cast<std::size_t>(v.outChannels));
  }
};

MixerAudioBackend::MixerAudioBackend() : MixerAudioBackend(Options{}) {}

MixerAudioBackend::MixerAudioBackend(Options options)
    : options_(options), listener_(std::make_unique<Listener>()) {
  options_.channels = options_.channels == 1 ? 1 : 2;
  options_.voices = std::max(1, options_.voices);
  // Loaded only now: a run with the silent backend maps none of it.
  std::string missing;
  const std::string file = options_.library.empty() ? MixerLibrary::kFile : options_.library;
  mix_ = MixerLibrary::Load(file, missing);
  if (!mix_) {
    Log::Error("audio: SDL2_mixer could not be loaded ({}); no sound this run", missing);
    return;
  }
  sdl_ = SdlLibrary::Load();
  if (g_mixerHeld.exchange(true)) {
    Log::Error("audio: SDL2_mixer is already in use by another backend; this one stays silent");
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
  channelVoice_.resize(static_cast<std::size_t>(options_.voices));
  mix_->AllocateChannels(options_.voices);
  // Any whole number of frames will do: the effect overwrites it.
  silence_.assign(static_cast<std::size_t>(options_.bufferFrames) * 2u *
                      static_cast<std::size_t>(options_.channels),
                  0);
  carrier_ = mix_->QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
  Log::Info("audio: SDL2_mixer on the '{}' driver, {} Hz, {} channel(s), {} voices", driver_,
            options_.frequency, options_.channels, options_.voices);
}

bool MixerAudioBackend::TryOpen(std::string& failure) {
  if (sdl_->InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure = sdl_->GetError();
    return false;
  }
  // No format changes allowed: SDL converts to the hardware, and the effect
  // can rely on 16-bit samples at the rate and channel count asked for.
  if (mix_->OpenAudioDevice(options_.frequency, AUDIO_S16SYS, options_.channels,
                            options_.bufferFrames, nullptr, 0) != 0) {
    failure = sdl_->GetError();
    sdl_->QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

MixerAudioBackend::~MixerAudioBackend() {
  if (!open_) return;
  for (auto& v : channelVoice_)
    if (v) Halt(*v);
  mix_->HaltChannel(-1);
  mix_->FreeChunk(Chunk(carrier_));
  mix_->CloseAudio();
  sdl_->QuitSubSystem(SDL_INIT_AUDIO);
  if (fallback_) sdl_->ResetHint(SDL_HINT_AUDIODRIVER);
  g_mixerHeld = false;
}

AudioVoiceId MixerAudioBackend::Start(const AudioClipPtr& clip, const AudioVoiceParams& params,
                                      bool /*oneShot*/) {
  if (!open_ || !clip || clip->frameCount() == 0) return 0;
  auto free = std::find(channelVoice_.begin(), channelVoice_.end(), nullptr);
  if (free == channelVoice_.end()) {
    if (!warnedFull_) Log::Warning("audio: all {} voices busy; dropping sounds", options_.voices);
    warnedFull_ = true;
    return 0;
  }
  const int channel = static_cast<int>(free - channelVoice_.begin());
  auto voice = std::make_unique<Voice>();
  voice->id = nextId_++;
  voice->channel = channel;
  voice->clip = clip;
  voice->listener = listener_.get();
  voice->outChannels = options_.channels;
  voice->step = static_cast<double>(clip->frequency()) / options_.frequency;
  voice->Set(params);
  // The effect goes on before the channel starts, so the audio thread never
  // mixes the carrier without it.
  if (!mix_->RegisterEffect(channel, &Voice::Mix, nullptr, voice.get()) ||
      mix_->PlayChannelTimed(channel, Chunk(carrier_), -1, -1) < 0) {
    Log::Warning("audio: cannot start {}: {}", clip->name(), sdl_->GetError());
    mix_->UnregisterAllEffects(channel);
    return 0;
  }
  *free = std::move(voice);
  return (*free)->id;
}

void MixerAudioBackend::Halt(Voice& voice) {
  // Halting removes the channel's effects under the audio lock, so the audio
  // thread is done with the voice when this returns.
  mix_->HaltChannel(voice.channel);
  mix_->UnregisterAllEffects(voice.channel);
}

void MixerAudioBackend::Stop(AudioVoiceId id) {
  Voice* v = Find(id);
  if (!v) return;
  Halt(*v);
  channelVoice_[static_cast<std::size_t>(v->channel)].reset();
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
  // Voices that played to their end give their channel back.
  for (auto& v : channelVoice_)
    if (v && v->ended) {
      Halt(*v);
      v.reset();
    }
}

MixerAudioBackend::Voice* MixerAudioBackend::Find(AudioVoiceId id) const {
  if (!id) return nullptr;
  for (const auto& v : channelVoice_)
    if (v && v->id == id) return v.get();
  return nullptr;
}

}  // namespace cs
