// The game's own sound files: every clip the controller needs loads, in the
// shipped format, audible and unclipped, and the looping ones join cleanly.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/SoundController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/DiskFileSource.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

class SoundAssetsTest : public testing::EngineFixture {};

TEST_F(SoundAssetsTest, EveryClipOfTheControllerLoadsAudibleAndUnclipped) {
  SoundController* sc = SoundController::CreateIn(activeScene());
  ASSERT_NE(sc->audioSource(), nullptr);
  const cs::AudioClipPtr clips[] = {sc->menu_music_clip,  sc->ingame_music_clip, sc->btn_sound_clip,
                                    sc->In_Game_Siren,    sc->level_complete,    sc->game_over,
                                    sc->wrongParking,     sc->rightParking,      sc->timerCounter,
                                    sc->finalTimeCounter, sc->carCrash,          sc->starsCollect};
  for (const cs::AudioClipPtr& clip : clips) {
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 1) << clip->name();
    EXPECT_EQ(clip->frequency(), 22050) << clip->name();
    EXPECT_GT(clip->length(), 0.04f) << clip->name();
    EXPECT_LE(clip->length(), 16.0f) << clip->name();
    int peak = 0;
    for (std::int16_t s : clip->samples()) peak = std::max(peak, std::abs(int{s}));
    EXPECT_GT(peak, 8000) << clip->name() << " is too quiet";
    EXPECT_LT(peak, 32000) << clip->name() << " clips";
  }
}

TEST_F(SoundAssetsTest, LoopingClipsJoinWithoutAStepAtTheSeam) {
  const std::string dir = SoundController::DefaultSoundsDirectory(application());
  for (const char* file :
       {"menu_music.wav", "ingame_music.wav", "police_siren.wav", "car_engine.wav"}) {
    const cs::AudioClipPtr clip =
        cs::AudioClip::Load(std::make_shared<cs::DiskFileSource>(), dir + "/" + file);
    ASSERT_NE(clip, nullptr) << file;
    const auto& s = clip->samples();
    // A click is a jump between neighbouring samples that the sound itself
    // hardly ever makes: larger than all but 1% of its own steps.
    std::vector<int> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    const int p99 = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(s.front() - s.back()), p99) << file;
  }
}

}  // namespace
}  // namespace curbside
