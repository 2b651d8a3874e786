// The options panel and the steering chooser: defaults from an empty store,
// the inverted switches, and the steering texts.
#include "audio/SoundController.h"
#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "frontend/OptionsUIController.h"
#include "frontend/VehicleSettings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

// Builds a small menu scene by hand: a sound controller, an options panel with its four images,
// and the steering chooser. Tests write preferences first, then call Load, then press and compare
// both the stored value and the look of the images.
class OptionsTest : public testing::EngineFixture {
 protected:
  OptionsTest() : store_(cs::PrefStore::OpenInMemory()) {
    prefs().Install(store_.get());
    cs::AudioSystem::Install(engine);
    // Build runs again at each load of this scene and renews the raw pointers below, so a test may
    // call Load repeatedly.
    sceneManager().Register("MainMenu", 1, [this](cs::Scene& s) { Build(s); });
  }
  // The store dies before the base fixture does, so it is taken out of the preferences first.
  ~OptionsTest() override { prefs().Install(nullptr); }

  // One frame brings the scene in, and a second passes before a test looks at the panel.
  void Load() {
    sceneManager().LoadScene("MainMenu");
    Step(kFrame);
    Step(kFrame);
  }
  void Build(cs::Scene& s) {
    sound = SoundController::CreateIn(s);
    auto* panel = s.CreateGameObject("Options");
    options = panel->AddComponent<OptionsUIController>();
    auto image = [&](const char* name) {
      return s.CreateGameObject(name, &panel->transform())->AddComponent<cs::Image>();
    };
    options->music_Img = image("Music");
    options->sound_Img = image("Sound");
    options->tilt_Img = image("Tilt");
    options->button_Img = image("Buttons");
    // The sprites carry nothing but a name, which is how Look tells one state from the other.
    options->btnOn_Img.name = "on";
    options->btnOff_Img.name = "off";
    options->checkboxOn.name = "ticked";
    options->checkboxOff.name = "empty";
    chooser = s.CreateGameObject("Chooser")->AddComponent<VehicleSettings>();
  }
  std::string Look(const cs::Ref<cs::Image>& i) const { return i->sprite.name; }
  // The clip is compared too, so another sound on the same source does not pass for the menu
  // music.
  bool MenuMusicPlaying() const {
    auto* src = sound->audioSource();
    return src->isPlaying() && src->clip == sound->menu_music_clip;
  }

  std::unique_ptr<cs::PrefStore> store_;
  SoundController* sound = nullptr;
  OptionsUIController* options = nullptr;
  VehicleSettings* chooser = nullptr;
};

TEST_F(OptionsTest, AnEmptyStoreShowsBothSwitchesOnStoresThemAndTicksTilt) {
  Load();
  EXPECT_EQ(Look(options->music_Img), "on");
  EXPECT_EQ(Look(options->sound_Img), "on");
  // The stored value is inverted: 0 means on. The default of -1 shows that 0 was really written
  // and is not just the answer for a missing key.
  EXPECT_EQ(prefs().GetInt(prefkeys::kMusic, -1), 0);
  EXPECT_EQ(prefs().GetInt(prefkeys::kSound, -1), 0);
  EXPECT_EQ(Look(options->tilt_Img), "ticked");
  EXPECT_EQ(Look(options->button_Img), "empty");
  EXPECT_FALSE(prefs().HasKey(prefkeys::kVehicleControl))
      << "nothing is stored for steering until a box is pressed";
}

TEST_F(OptionsTest, StoredOffSwitchesShowTheOffLook) {
  // Here 1 means off, and it must be stored before Load because the panel takes its look from the
  // store as it starts.
  Constants::setMusic(prefs(), 1);
  Constants::setSound(prefs(), 1);
  Load();
  EXPECT_EQ(Look(options->music_Img), "off");
  EXPECT_EQ(Look(options->sound_Img), "off");
}

// The comparison is case-sensitive: "Tilt" ticks the buttons box. A missing key is different,
// since the test of the empty store shows tilt ticked.
TEST_F(OptionsTest, OnlyTheExactTextTiltTicksTheTiltBox) {
  const struct {
    const char* stored;
    bool tilt;
  } cases[] = {{"tilt", true}, {"Tilt", false}, {"buttons", false}, {"TILT", false}, {"", false}};
  for (const auto& k : cases) {
    // Each case starts from a cleared store and a newly built panel, so nothing carries over from
    // the one before.
    store_->DeleteAll();
    prefs().SetString(prefkeys::kVehicleControl, k.stored);
    Load();
    EXPECT_EQ(Look(options->tilt_Img), k.tilt ? "ticked" : "empty") << k.stored;
    EXPECT_EQ(Look(options->button_Img), k.tilt ? "empty" : "ticked") << k.stored;
  }
}

// The panel and the chooser are two ways to set the same preference, and both must store the same
// text for the same press: "Tilt" ends up as "buttons" in each.
TEST_F(OptionsTest, AnyTextButTiltChoosesTheButtons) {
  const struct {
    const char* pressed;
    const char* stored;
  } cases[] = {{"tilt", "tilt"}, {"Tilt", "buttons"}, {"buttons", "buttons"}, {"", "buttons"}};
  Load();
  for (const auto& k : cases) {
    options->CheckBoxClicked(k.pressed);
    EXPECT_EQ(Constants::GetVehicleControl(prefs()), k.stored) << k.pressed;
    EXPECT_EQ(Look(options->tilt_Img), std::string(k.stored) == "tilt" ? "ticked" : "empty");
    // Deleted so that the chooser's check cannot pass on the value the panel has just stored.
    prefs().DeleteKey(prefkeys::kVehicleControl);
    // The chooser closed itself in the previous pass, so it is opened again before each selection.
    chooser->gameObject().SetActive(true);
    chooser->ControlSelection(k.pressed);
    EXPECT_EQ(Constants::GetVehicleControl(prefs()), k.stored) << k.pressed;
    EXPECT_FALSE(chooser->gameObject().activeSelf()) << "the chooser closes itself";
  }
}

TEST_F(OptionsTest, TheMusicSwitchStopsAndRestartsTheMenuMusic) {
  Load();
  // Loading this scene is not relied on to start the music; the test starts it, so that there is
  // something to stop.
  sound->MenuMusicPlay();
  Step(kFrame);
  ASSERT_TRUE(MenuMusicPlaying());
  // The first press goes from 0 to 1 and stops the music; the second goes back to 0 and starts it
  // again. A frame is stepped after each before the source is read.
  options->MusicClicked();
  Step(kFrame);
  EXPECT_EQ(prefs().GetInt(prefkeys::kMusic), 1);
  EXPECT_EQ(Look(options->music_Img), "off");
  EXPECT_FALSE(MenuMusicPlaying());
  options->MusicClicked();
  Step(kFrame);
  EXPECT_EQ(prefs().GetInt(prefkeys::kMusic), 0);
  EXPECT_EQ(Look(options->music_Img), "on");
  EXPECT_TRUE(MenuMusicPlaying());
}

TEST_F(OptionsTest, TheSoundSwitchStoresTheInvertedValue) {
  Load();
  options->SoundClicked();
  EXPECT_EQ(prefs().GetInt(prefkeys::kSound), 1);
  // The reader turns the value round as well: a stored 1 gives false.
  EXPECT_FALSE(Constants::isSoundOn(prefs()));
  EXPECT_EQ(Look(options->sound_Img), "off");
  options->SoundClicked();
  EXPECT_EQ(prefs().GetInt(prefkeys::kSound), 0);
  EXPECT_EQ(Look(options->sound_Img), "on");
}

}  // namespace
}  // namespace curbside
