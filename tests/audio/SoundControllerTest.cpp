// The sound controller against the recording backend: which settings gate
// which sounds, how the music is replaced, jingles that play once, and the
// single controller that survives scene loads.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/SoundController.h"
#include "core/Constants.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/AudioListenerState.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

using Kind = cs::NullAudioBackend::RecordKind;
using Strings = std::vector<std::string>;

// A silent clip of `seconds` at 1000 frames a second.
cs::AudioClipPtr Clip(const std::string& name, double seconds) {
  // The sample count is seconds times 1000, so 1.5 seconds need 1500 samples. Silence is enough,
  // because the tests look at names and timing and not at the sound.
  return std::make_shared<cs::AudioClip>(
      name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000.0), 0), 1, 1000);
}

// Each clip has its own name, which is what the records are compared by. The lengths matter to the
// timed steps: 4 seconds of music must loop to last through 5, and a jingle of 1.5 seconds is over
// after 1.6.
void SetClips(SoundController& c) {
  c.menu_music_clip = Clip("menu", 4.0);
  c.ingame_music_clip = Clip("ingame", 4.0);
  c.btn_sound_clip = Clip("click", 0.1);
  c.In_Game_Siren = Clip("siren", 2.0);
  c.level_complete = Clip("complete", 1.5);
  c.game_over = Clip("gameover", 1.5);
  c.wrongParking = Clip("wrong", 0.3);
  c.rightParking = Clip("right", 0.3);
  c.timerCounter = Clip("tick", 0.2);
  c.finalTimeCounter = Clip("go", 0.3);
  c.carCrash = Clip("crash", 0.5);
  c.starsCollect = Clip("star", 0.3);
}

// Gives each test an empty in-memory preference store and a backend that records plays, stops and
// one-shots. No controller is made here, so a test either calls MakeController or loads a scene
// that builds one. The recorder belongs to the audio system and is only borrowed.
class SoundControllerTest : public testing::EngineFixture {
 protected:
  SoundControllerTest() {
    prefs().Install(store_.get());
    recorder = &dynamic_cast<cs::NullAudioBackend&>(cs::AudioSystem::Install(engine).backend());
  }
  // store_ is destroyed right after this body, while the preferences belong to the base fixture
  // and live longer, so the pointer to the store has to be withdrawn first.
  ~SoundControllerTest() override { prefs().Install(nullptr); }

  // The source is added first, so it is already on the object when the controller arrives. Without
  // clips the controller's clip fields stay as they were created.
  SoundController* MakeController(bool withClips = true) {
    auto* object = CreateGameObject("SoundController");
    object->AddComponent<cs::AudioSource>();
    auto* c = object->AddComponent<SoundController>();
    if (withClips) SetClips(*c);
    return c;
  }

  std::unique_ptr<cs::PrefStore> store_ = cs::PrefStore::OpenInMemory();
  cs::NullAudioBackend* recorder = nullptr;
};

TEST_F(SoundControllerTest, MusicObeysTheMusicSettingAndCuesTheSoundSetting) {
  // "menu" is listed twice because StopMusicCheck starts it again before the in-game music
  // replaces it. The level-complete jingle plays on the same source and so follows the music
  // setting.
  const Strings music = {"menu", "menu", "ingame", "complete"};
  // One-shots in the order of the calls below: three ticks from TimeCounter, "go" from
  // FinalTimerCounter, then the parking and star sounds.
  const Strings cues = {"click", "tick", "tick", "tick", "go", "right", "star", "star", "wrong"};
  struct Case {
    int musicPref, soundPref;  // 0 = on
    Strings plays, oneShots;
  };
  const Case cases[] = {
      {0, 0, music, cues},
      {1, 0, {}, cues},   // music off: ticks, stars and clicks still sound
      {0, 1, music, {}},  // sound off: the music loops and the jingle plays
      {1, 1, {}, {}},
  };
  for (const Case& c : cases) {
    const std::string what =
        "music " + std::to_string(c.musicPref) + ", sound " + std::to_string(c.soundPref);
    // Clears the settings of the case before, so each case rests only on the two values written
    // next.
    store_->DeleteAll();
    Constants::setMusic(prefs(), c.musicPref);
    Constants::setSound(prefs(), c.soundPref);
    SoundController* sc = MakeController();
    // Anything recorded while the controller was being created is dropped, leaving only what the
    // calls below cause.
    recorder->ClearRecords();

    sc->MenuMusicPlay();  // main menu
    sc->ButtonSoundPlay();
    StepFrames(1);
    sc->StopMusicCheck();  // gameplay HUD starts
    sc->IngameMusicPlay();
    StepSeconds(5.0);  // longer than the music clip
    // The clip lasts 4 seconds, so a source still playing after 5 must be looping. With the music
    // off it never started.
    EXPECT_EQ(sc->audioSource()->isPlaying(), c.musicPref == 0) << what;
    EXPECT_EQ(sc->audioSource()->loop, c.musicPref == 0) << what;
    for (int i = 0; i < 3; ++i) sc->TimeCounter();
    sc->FinalTimerCounter();
    sc->RightParking();  // parked
    sc->LevelCompleteSound();
    for (int i = 0; i < 2; ++i) sc->StarsSoundPlay();
    sc->WrongParking();
    StepFrames(1);

    EXPECT_EQ(recorder->Clips(Kind::Play), c.plays) << what;
    EXPECT_EQ(recorder->Clips(Kind::OneShot), c.oneShots) << what;
    // The controller is a single instance and a second one removes itself, so this one has to be
    // gone, with a frame to complete it, before the next case makes its own.
    Destroy(&sc->gameObject());
    StepFrames(1);
  }
}

TEST_F(SoundControllerTest, GameplayReplacesTheRestartedMenuMusicAndLoops) {
  SoundController* sc = MakeController();
  sc->MenuMusicPlay();
  StepSeconds(1.5);
  const cs::AudioVoiceId menu = sc->audioSource()->voice();
  EXPECT_NEAR(recorder->PositionOf(menu), 1.5, 1e-6);
  recorder->ClearRecords();

  // The same clip starts again as a new voice, so the voice id changes and the position goes back
  // from 1.5 to 0.
  sc->StopMusicCheck();
  EXPECT_NE(sc->audioSource()->voice(), menu);
  EXPECT_EQ(recorder->PositionOf(sc->audioSource()->voice()), 0.0)
      << "the menu music starts again from its beginning";
  sc->IngameMusicPlay();
  const cs::AudioVoiceId ingame = sc->audioSource()->voice();
  StepSeconds(13.0);  // three rounds of the 4-second clip

  const auto& r = recorder->records();
  // An ASSERT, because the lines below index four records and would read past the end if there
  // were fewer. StopMusicCheck gives the first stop and play, IngameMusicPlay the second pair.
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ((Strings{r[0].clip, r[1].clip, r[2].clip, r[3].clip}),
            (Strings{"menu", "menu", "menu", "ingame"}));
  EXPECT_EQ(r[0].kind, Kind::Stop);
  EXPECT_EQ(r[1].kind, Kind::Play);
  EXPECT_EQ(r[2].kind, Kind::Stop);
  EXPECT_EQ(r[3].kind, Kind::Play);
  EXPECT_TRUE(sc->audioSource()->isPlaying());
  // 13 / 4 is 3.25, so the clip has wrapped three times and is in its fourth round.
  EXPECT_EQ(recorder->LoopsOf(ingame), 3);
}

TEST_F(SoundControllerTest, JinglesReplaceTheMusicAndPlayOnce) {
  struct Case {
    const char* clip;
    // A pointer to the method lets one loop body test both jingles.
    void (SoundController::*op)();
  };
  for (const Case& c : {Case{"complete", &SoundController::LevelCompleteSound},
                        Case{"gameover", &SoundController::GameOverSound}}) {
    SoundController* sc = MakeController();
    sc->IngameMusicPlay();
    StepFrames(1);
    // Drops the start of the in-game music, so the only play left to find is the jingle.
    recorder->ClearRecords();

    (sc->*c.op)();
    StepFrames(1);
    EXPECT_EQ(recorder->Clips(Kind::Stop), (Strings{"ingame"})) << c.clip;
    EXPECT_EQ(recorder->Clips(Kind::Play), (Strings{c.clip})) << c.clip;
    // The music had set the loop flag on this same source, so the jingle has to clear it or it
    // would repeat.
    EXPECT_FALSE(sc->audioSource()->loop) << c.clip;
    // Just past the jingle's 1.5 seconds, so it should have ended by itself.
    StepSeconds(1.6);
    EXPECT_FALSE(sc->audioSource()->isPlaying()) << c.clip;
    EXPECT_TRUE(recorder->PlayingClips().empty()) << c.clip;
    Destroy(&sc->gameObject());
    StepFrames(1);
  }
}

TEST_F(SoundControllerTest, SirenIgnoresBothSettingsAndKeepsTheLoopFlagTillTheMenuMusic) {
  // A stored 1 means off, so both switches are off and the siren must sound all the same.
  Constants::setMusic(prefs(), 1);
  Constants::setSound(prefs(), 1);
  SoundController* sc = MakeController();
  // Set by hand to show that the siren leaves the flag alone: its clip lasts 2 seconds, so it can
  // still be playing after 5 only if it loops.
  sc->audioSource()->loop = true;
  sc->IngamePoliceSiren();
  StepSeconds(5.0);
  EXPECT_EQ(recorder->Clips(Kind::Play), (Strings{"siren"}));
  EXPECT_TRUE(sc->audioSource()->isPlaying());

  sc->MenuMusicPlay();
  EXPECT_FALSE(sc->audioSource()->isPlaying())
      << "the menu music stops the source, music on or off";
}

TEST_F(SoundControllerTest, SecondControllerRemovesItselfAndRestoresTheListener) {
  // Both scenes use this builder, so loading GamePlay makes a second controller while the first is
  // still alive.
  auto build = [](cs::Scene& scene) {
    auto* object = scene.CreateGameObject("SoundController");
    object->AddComponent<cs::AudioSource>();
    SetClips(*object->AddComponent<SoundController>());
  };
  sceneManager().Register("MainMenu", 0, build);
  sceneManager().Register("GamePlay", 1, build);
  sceneManager().LoadScene("MainMenu");
  StepFrames(1);
  SoundController* first = SoundController::instance(engine).Get();
  ASSERT_NE(first, nullptr);
  first->MenuMusicPlay();
  StepFrames(1);

  // The level's end muted and paused the audio.
  audioListener().volume = 0.0f;
  audioListener().pause = true;
  // Cleared just before the load, so the empty list checked below proves that the second
  // controller neither stopped the music nor started any.
  recorder->ClearRecords();
  sceneManager().LoadScene("GamePlay");
  StepFrames(2);

  EXPECT_EQ(SoundController::instance(engine).Get(), first);
  EXPECT_EQ(FindObjectsOfType<SoundController>().size(), 1u);
  // Living in the persistent scene is what lets the first controller outlast the change from
  // MainMenu to GamePlay.
  EXPECT_EQ(&first->gameObject().scene(), &persistentScene());
  EXPECT_TRUE(first->audioSource()->isPlaying()) << "the music carries on";
  EXPECT_TRUE(recorder->records().empty());
  EXPECT_EQ(audioListener().volume, 1.0f);
  EXPECT_FALSE(audioListener().pause);
  // The listener's state is checked a second time at the backend, since resetting the engine's
  // fields alone would leave the output muted and paused.
  EXPECT_EQ(recorder->listenerVolume(), 1.0f);
  EXPECT_FALSE(recorder->listenerPaused());
}

TEST_F(SoundControllerTest, OperationsWithoutClipsPlayNothing) {
  SoundController* sc = MakeController(false);
  // The store is empty, so both settings read as on, and it is the lack of a clip, not a switch,
  // that must keep each call silent.
  for (auto op : {&SoundController::MenuMusicPlay, &SoundController::IngameMusicPlay,
                  &SoundController::StopMusicCheck, &SoundController::LevelCompleteSound,
                  &SoundController::GameOverSound, &SoundController::IngamePoliceSiren,
                  &SoundController::ButtonSoundPlay, &SoundController::RightParking,
                  &SoundController::WrongParking, &SoundController::TimeCounter,
                  &SoundController::FinalTimerCounter, &SoundController::StarsSoundPlay,
                  &SoundController::CarCrashSoundPlay})
    (sc->*op)();
  StepFrames(1);
  EXPECT_TRUE(recorder->records().empty());
  EXPECT_FALSE(sc->audioSource()->isPlaying());
}

}  // namespace
}  // namespace curbside
