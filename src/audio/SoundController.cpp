/*
 * Plays the game's music and cues through one AudioSource: starting a piece of music replaces the
 * source's clip, while cues go out as one-shots. Gated music runs through PlayMusic and cues
 * through Cue; both use source_, which Awake fills, and do nothing while it is empty. LoadClips
 * has to run before any sound is wanted, as CreateIn arranges. The switches are read at each call,
 * so changing one does not by itself stop music that is playing.
 */
#include "audio/SoundController.h"

#include "core/Constants.h"
#include "platform/audio/AudioClipCache.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioListenerState.h"
#include "platform/engine/DataRoot.h"
#include "platform/engine/InstanceSlot.h"
#include "platform/engine/Scene.h"

namespace curbside {

// Returns the slot itself by reference, which lets Awake publish a controller by assigning to the
// result.
cs::Ref<SoundController>& SoundController::instance(cs::Engine& engine) {
  return cs::InstanceSlot<SoundController>::Of(engine);
}

std::string SoundController::DefaultSoundsDirectory(cs::Application& application) {
  return application.dataRoot().Path() + "/sounds";
}

void SoundController::LoadClips(const std::string& directory) {
  const std::string folder = directory.empty() ? DefaultSoundsDirectory(application()) : directory;
  cs::AudioClipCache& clips = cs::AudioClipCache::Of(engine());
  // Adds the slash itself, so `folder` needs no trailing one: "/data/sounds" yields
  // "/data/sounds/menu_music.wav".
  auto load = [&](const char* file) { return clips.Load(folder + "/" + file); };
  menu_music_clip = load("menu_music.wav");
  ingame_music_clip = load("ingame_music.wav");
  btn_sound_clip = load("button_click.wav");
  In_Game_Siren = load("police_siren.wav");
  level_complete = load("level_complete.wav");
  game_over = load("game_over.wav");
  wrongParking = load("wrong_parking.wav");
  rightParking = load("right_parking.wav");
  timerCounter = load("countdown_tick.wav");
  finalTimeCounter = load("countdown_go.wav");
  carCrash = load("car_crash.wav");
  starsCollect = load("star_collect.wav");
}

SoundController* SoundController::CreateIn(cs::Scene& scene, const std::string& directory) {
  cs::GameObject* object = scene.CreateGameObject("SoundController");
  // Added before the controller so that Awake finds this source instead of adding a second.
  object->AddComponent<cs::AudioSource>();
  auto* controller = object->AddComponent<SoundController>();
  controller->LoadClips(directory);
  return controller;
}

void SoundController::Awake() {
  source_ = GetComponent<cs::AudioSource>();
  // The controller's object is meant to carry its source; one is added
  // rather than leaving every operation without output.
  if (!source_) source_ = gameObject().AddComponent<cs::AudioSource>();

  if (!instance(engine())) {
    instance(engine()) = this;
    DontDestroyOnLoad(gameObject());
  } else {
    Destroy(&gameObject());
  }
  // Either way: loading a scene that holds a controller lifts the mute and
  // the pause that the level's end left behind.
  audioListener().pause = false;
  audioListener().volume = 1.0f;
}

void SoundController::PlayMusic(const cs::AudioClipPtr& clip, bool loop) {
  cs::AudioSource* source = source_.Get();
  if (!source) return;
  source->clip = clip;
  source->Play();
  source->loop = loop;
}

void SoundController::Cue(const cs::AudioClipPtr& clip) {
  if (!Constants::isSoundOn(prefs())) return;
  if (cs::AudioSource* source = source_.Get()) source->PlayOneShot(clip, 1.0f);
}

void SoundController::MenuMusicPlay() {
  // Stops before the setting is checked, so with music off this call still silences the source;
  // IngameMusicPlay leaves it untouched in that case.
  if (cs::AudioSource* source = source_.Get()) source->Stop();
  if (Constants::isMusicOn(prefs())) PlayMusic(menu_music_clip, true);
}

void SoundController::IngameMusicPlay() {
  if (Constants::isMusicOn(prefs())) PlayMusic(ingame_music_clip, true);
}

// The setting must be stored before this call: 0 starts the menu music afresh, 1 stops the source.
void SoundController::StopMusicCheck() {
  if (Constants::isMusicOn(prefs())) {
    MenuMusicPlay();
  } else if (cs::AudioSource* source = source_.Get()) {
    source->Stop();
  }
}

void SoundController::LevelCompleteSound() {
  if (!Constants::isMusicOn(prefs())) return;
  if (cs::AudioSource* source = source_.Get()) source->Stop();
  PlayMusic(level_complete, false);
}

void SoundController::GameOverSound() {
  if (Constants::isMusicOn(prefs())) PlayMusic(game_over, false);
}

void SoundController::IngamePoliceSiren() {
  cs::AudioSource* source = source_.Get();
  if (!source) return;
  // The loop flag is not set here, so the siren inherits it: still true from IngameMusicPlay it
  // repeats, false from GameOverSound it plays once.
  source->clip = In_Game_Siren;
  source->Play();
}

void SoundController::ButtonSoundPlay() {
  Cue(btn_sound_clip);
}
void SoundController::RightParking() {
  Cue(rightParking);
}
void SoundController::WrongParking() {
  Cue(wrongParking);
}
void SoundController::TimeCounter() {
  Cue(timerCounter);
}
void SoundController::FinalTimerCounter() {
  Cue(finalTimeCounter);
}
void SoundController::StarsSoundPlay() {
  Cue(starsCollect);
}
void SoundController::CarCrashSoundPlay() {
  Cue(carCrash);
}

}  // namespace curbside
