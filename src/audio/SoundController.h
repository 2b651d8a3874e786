#pragma once
// The game's music and interface sounds, all through the one AudioSource on
// this controller's object. The first controller to wake publishes itself in
// `instance` and survives every scene load; a later one (each scene that
// holds a controller builds one) removes its own object. Every operation
// checks the player's switch itself: music operations the "music" setting,
// cues the "sound" setting. The car's own sounds are not played here.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class Application;
class Engine;
class Scene;
}  // namespace cs

namespace curbside {

class SoundController : public cs::Component {
 public:
  // Set per object; an operation whose clip is not set plays nothing.
  cs::AudioClipPtr menu_music_clip;    // main-menu music, looped
  cs::AudioClipPtr ingame_music_clip;  // gameplay music, looped
  cs::AudioClipPtr btn_sound_clip;     // button click
  cs::AudioClipPtr In_Game_Siren;      // police siren
  cs::AudioClipPtr level_complete;     // level-complete jingle, once
  cs::AudioClipPtr game_over;          // game-over jingle, once
  cs::AudioClipPtr wrongParking;       // the car left the parking bay
  cs::AudioClipPtr rightParking;       // the car is parked
  cs::AudioClipPtr timerCounter;       // countdown "3", "2", "1"
  cs::AudioClipPtr finalTimeCounter;   // countdown "GO"
  cs::AudioClipPtr carCrash;           // crash
  cs::AudioClipPtr starsCollect;       // each star on the level-complete panel

  // The engine's live controller (kept by the engine: cs::InstanceSlot), or
  // empty. Lifetime: from the first controller's creation to the engine's
  // end.
  static cs::Ref<SoundController>& instance(cs::Engine& engine);

  // The game's sounds, shipped as WAV files in the engine's data folder.
  static std::string DefaultSoundsDirectory(cs::Application& application);
  // Sets the twelve clips from the game's files in `directory` (empty: the
  // default one), through the engine's clip cache.
  void LoadClips(const std::string& directory = {});
  // The scene object every scene with sound holds: a "SoundController" with
  // its AudioSource and the game's clips.
  static SoundController* CreateIn(cs::Scene& scene, const std::string& directory = {});

  // The only output: music is its clip, cues are one-shots on it. The level
  // end screens set its loop flag.
  cs::AudioSource* audioSource() const { return source_.Get(); }

  // Music, gated by the music setting (the siren by neither).
  void MenuMusicPlay();
  void IngameMusicPlay();
  void StopMusicCheck();
  void LevelCompleteSound();
  void GameOverSound();
  void IngamePoliceSiren();

  // Cues, each once at volume scale 1, gated by the sound setting.
  void ButtonSoundPlay();
  void RightParking();
  void WrongParking();
  void TimeCounter();
  void FinalTimerCounter();
  void StarsSoundPlay();
  void CarCrashSoundPlay();

  void Awake() override;

 private:
  // Sets the source's clip, plays it, then sets the loop flag, in that order.
  void PlayMusic(const cs::AudioClipPtr& clip, bool loop);
  void Cue(const cs::AudioClipPtr& clip);

  cs::Ref<cs::AudioSource> source_;
};

}  // namespace curbside
