// The mixer backend on SDL's own test drivers: the disk driver captures
// the mixed output to a file; a driver that does not exist stands for a
// machine without a sound card.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/engine/DiskFileSource.h"
#include "platform/engine/LogTail.h"

namespace {

constexpr int kClipRate = 22050;
constexpr int kOutRate = 44100;

// A sine of `amplitude` (of full scale) lasting a whole number of its cycles,
// so that it loops cleanly.
cs::AudioClipPtr Sine(const std::string& name, double hz, double seconds, double amplitude) {
  std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * kClipRate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<std::int16_t>(
        std::lrint(amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * hz * i / kClipRate)));
  return std::make_shared<cs::AudioClip>(name, std::move(s), 1, kClipRate);
}

// `clip` as a 16-bit PCM WAV file at `path`, loaded back: a clip whose
// samples are read at its first play.
cs::AudioClipPtr ThroughFile(const cs::AudioClip& clip, const std::string& path) {
  std::string wav;
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xffu);
  };
  const auto data = static_cast<std::uint32_t>(clip.samples().size() * 2);
  const auto channels = static_cast<std::uint32_t>(clip.channels());
  const auto rate = static_cast<std::uint32_t>(clip.frequency());
  wav += "RIFF";
  put(36 + data, 4);
  wav += "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(channels, 2);
  put(rate, 4);
  put(rate * channels * 2, 4);
  put(channels * 2, 2);
  put(16, 2);
  wav += "data";
  put(data, 4);
  for (std::int16_t v : clip.samples()) put(static_cast<std::uint16_t>(v), 2);
  std::ofstream(path, std::ios::binary).write(wav.data(), static_cast<std::streamsize>(wav.size()));
  return cs::AudioClip::Load(std::make_shared<cs::DiskFileSource>(), path);
}

// Amplitude (of full scale) of the `hz` component of `x` (Goertzel).
double ToneAmplitude(const std::vector<double>& x, double hz) {
  const double w = 2.0 * std::numbers::pi * hz / kOutRate;
  double s1 = 0.0, s2 = 0.0;
  for (double v : x) {
    const double s0 = v + 2.0 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
  return 2.0 * std::sqrt(std::max(0.0, power)) / static_cast<double>(x.size());
}

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(AudioMixerTest, OneShotMixesOverLoopingMusicInTheDeviceOutput) {
  cs::LogTail log;
  log.SetEcho(false);
  const std::string capture =
      ::testing::TempDir() + "/curbside_mix_" + std::to_string(::getpid()) + ".raw";
  std::filesystem::remove(capture);
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", capture);

  // Half a second of music at 440 Hz, looped, from a file; a 0.2 s cue at
  // 1250 Hz, made in memory.
  const std::string musicFile = capture + ".wav";
  const cs::AudioClipPtr musicClip = ThroughFile(*Sine("music", 440.0, 0.5, 0.3), musicFile);
  ASSERT_NE(musicClip, nullptr);
  const double seconds = 1.0;
  const std::uintmax_t wanted = static_cast<std::uintmax_t>(seconds * kOutRate) * 4;
  {
    cs::MixerAudioBackend mixer(cs::MixerAudioBackend::Options{
        .frequency = kOutRate, .channels = 2, .bufferFrames = 512, .voices = 8});
    ASSERT_TRUE(mixer.isOpen());
    ASSERT_EQ(mixer.driver(), "disk");
    const cs::AudioVoiceId music = mixer.Start(musicClip, {.loop = true}, false);
    const cs::AudioVoiceId cue = mixer.Start(Sine("cue", 1250.0, 0.2, 0.3), {}, true);
    ASSERT_NE(music, 0u);
    ASSERT_NE(cue, 0u);
    // The disk driver writes in real time; wait for a second of output.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp &&
           (!std::filesystem::exists(capture) || std::filesystem::file_size(capture) < wanted)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      mixer.Advance(0.0, 0.0);
    }
    EXPECT_TRUE(mixer.IsPlaying(music)) << "the music loops past its length";
    EXPECT_FALSE(mixer.IsPlaying(cue)) << "the cue played once";
  }
  ASSERT_GE(std::filesystem::file_size(capture), wanted);

  // Left channel of the capture, as fractions of full scale.
  std::ifstream in(capture, std::ios::binary);
  std::vector<std::int16_t> raw(static_cast<std::size_t>(seconds * kOutRate) * 2);
  in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size() * 2));
  std::filesystem::remove(capture);
  std::filesystem::remove(musicFile);

  // 2205 frames is 50 ms: a whole number of cycles of both tones.
  constexpr std::size_t kWindow = 2205;
  int both = 0, musicOnly = 0;
  for (std::size_t start = 0; start + kWindow <= raw.size() / 2; start += kWindow) {
    std::vector<double> window(kWindow);
    for (std::size_t i = 0; i < kWindow; ++i) window[i] = raw[2 * (start + i)] / 32768.0;
    const double a440 = ToneAmplitude(window, 440.0);
    const double a1250 = ToneAmplitude(window, 1250.0);
    if (a440 > 0.25 && a1250 > 0.25) ++both;
    if (a440 > 0.25 && a1250 < 0.02) ++musicOnly;
  }
  EXPECT_GE(both, 2) << "music and cue sound together at their own levels";
  EXPECT_GE(musicOnly, 8) << "after the cue the music goes on alone, past its own length";
}

TEST(AudioMixerTest, WithoutASoundDeviceTheDummyDriverTakesOverAndTheLogSaysSo) {
  cs::LogTail log;
  log.SetEcho(false);
  log.Clear();
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_sound_card");
  cs::MixerAudioBackend mixer;
  EXPECT_TRUE(mixer.isOpen());
  EXPECT_TRUE(mixer.onDummyFallback());
  EXPECT_EQ(mixer.driver(), "dummy");
  EXPECT_TRUE(log.Contains("dummy driver"));
  const cs::AudioVoiceId voice = mixer.Start(Sine("music", 440.0, 0.5, 0.3), {.loop = true}, false);
  EXPECT_TRUE(mixer.IsPlaying(voice)) << "the game runs on, silent";
}

TEST(AudioMixerTest, AMixerThatCannotOpenLeavesTheSilentBackendKeepingTheSoundsTime) {
  cs::LogTail log;
  log.SetEcho(false);
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  auto first = cs::AudioSystem::OpenBackend({});
  ASSERT_EQ(first->name(), "mixer");
  EXPECT_TRUE(log.Contains("audio: mixer on the 'dummy' driver"));

  // The device is the first one's: the second mixer stays closed.
  log.Clear();
  auto second = cs::AudioSystem::OpenBackend({});
  EXPECT_EQ(second->name(), "null");
  EXPECT_TRUE(log.Contains("already in use"));
  EXPECT_TRUE(log.Contains("the silent backend plays instead"));
  const cs::AudioVoiceId voice = second->Start(Sine("cue", 440.0, 0.5, 0.3), {}, true);
  EXPECT_TRUE(second->IsPlaying(voice)) << "a clip still lasts its length";
  second->Advance(1.0, 1.0);
  EXPECT_FALSE(second->IsPlaying(voice));

  // Once the first is gone the device opens again.
  first.reset();
  EXPECT_EQ(cs::AudioSystem::OpenBackend({})->name(), "mixer");
}

}  // namespace
