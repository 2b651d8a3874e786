// Sources playing through the recording backend: clip length, pitch, the
// loop flag, one-shots over the clip, pauses, the listener, and the "sound"
// events of --events.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/AudioListenerState.h"
#include "platform/engine/GameEvents.h"
#include "support/EngineFixture.h"

namespace {

using Kind = cs::NullAudioBackend::RecordKind;
using Strings = std::vector<std::string>;

// A silent clip of `seconds` at 1000 frames a second.
cs::AudioClipPtr Clip(const std::string& name, double seconds) {
  // One frame is one millisecond: 0.2 seconds make 200 zero samples. The cast cuts off any
  // fraction of a frame.
  return std::make_shared<cs::AudioClip>(
      name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000.0), 0), 1, 1000);
}

// Gives each test an engine with audio installed and one enabled source. The tests step the engine
// and then ask the recorder what is playing, so no sound device is involved.
class AudioSourceTest : public curbside::testing::EngineFixture {
 protected:
  AudioSourceTest() {
    // A headless engine gets the recording backend.
    recorder = dynamic_cast<cs::NullAudioBackend*>(&cs::AudioSystem::Install(engine).backend());
    source = CreateGameObject("Speaker")->AddComponent<cs::AudioSource>();
  }

  // Null when Install picked a backend of another type, because the cast then fails; the ASSERT_NE
  // in the first test reports that.
  cs::NullAudioBackend* recorder = nullptr;
  cs::AudioSource* source = nullptr;
  cs::AudioClipPtr music = Clip("music", 1.0);
};

TEST_F(AudioSourceTest, ClipPlaysForItsLengthOverPitchAndGoesRoundWhileTheLoopFlagIsSet) {
  ASSERT_NE(recorder, nullptr);
  struct Case {
    const char* what;
    float pitch;
    bool loop;            // set right after Play, as game code does
    double loopOffAfter;  // seconds; < 0: never cleared
    double at;            // seconds after Play
    bool playing;
    // Compared only where the clip should still be playing; in the other rows the 0 is a filler.
    int loops;
  };
  const Case cases[] = {
      {"before its end", 1.0f, false, -1, 0.9, true, 0},
      {"after its end", 1.0f, false, -1, 1.1, false, 0},
      {"twice the pitch, half the time", 2.0f, false, -1, 0.55, false, 0},
      {"looping", 1.0f, true, -1, 3.5, true, 3},
      {"loop cleared mid-way ends that round", 1.0f, true, 1.5, 2.1, false, 0},
  };
  for (const Case& c : cases) {
    source->clip = music;
    source->pitch = c.pitch;
    source->Play();
    source->loop = c.loop;
    // Taken while the clip is surely playing; the recorder is asked about this voice after the
    // steps.
    const cs::AudioVoiceId voice = source->voice();
    if (c.loopOffAfter >= 0) {
      StepSeconds(c.loopOffAfter);
      source->loop = false;
      StepSeconds(c.at - c.loopOffAfter);
    } else {
      StepSeconds(c.at);
    }
    EXPECT_EQ(source->isPlaying(), c.playing) << c.what;
    if (c.playing) {
      EXPECT_EQ(recorder->LoopsOf(voice), c.loops) << c.what;
    }
    // The cases share one source, so the clip and the loop flag are cleared or they would carry
    // over into the next row.
    source->Stop();
    source->loop = false;
  }
}

TEST_F(AudioSourceTest, OneShotsMixOverTheClipAndOverEachOtherAndOutliveStop) {
  source->clip = music;
  source->volume = 0.5f;
  source->Play();
  source->loop = true;
  source->PlayOneShot(Clip("click", 0.2), 0.5f);
  source->PlayOneShot(Clip("ding", 0.4));
  EXPECT_EQ(recorder->PlayingClips(), (Strings{"music", "click", "ding"}));
  // Records stand in the order of starting: 0 is the music, 1 the click, whose volume is 0.5 * 0.5
  // = 0.25.
  EXPECT_FLOAT_EQ(recorder->records()[1].params.volume, 0.25f) << "source volume x volume scale";

  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(recorder->PlayingClips(), (Strings{"click", "ding"}));
  // Past the click's 0.2 seconds and short of the ding's 0.4.
  StepSeconds(0.3);
  EXPECT_EQ(recorder->PlayingClips(), (Strings{"ding"}));
  EXPECT_EQ(recorder->Clips(Kind::Stop), (Strings{"music"})) << "a cue that ends is not stopped";
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceSilencesClipAndOneShots) {
  // Destroying has to come second, since the source is gone afterwards; the first pass enables it
  // again for the second.
  for (bool destroy : {false, true}) {
    source->clip = music;
    source->Play();
    source->PlayOneShot(Clip("click", 0.2));
    if (destroy)
      Destroy(&source->gameObject());
    else
      source->SetEnabled(false);
    StepFrames(1);
    EXPECT_TRUE(recorder->PlayingClips().empty()) << (destroy ? "destroyed" : "disabled");
    if (!destroy) {
      source->Play();
      EXPECT_FALSE(source->isPlaying()) << "a disabled source does not play";
      source->SetEnabled(true);
    }
  }
}

TEST_F(AudioSourceTest, PausesHoldThePlacesAndTheListenerFollowsTheEngine) {
  source->clip = music;
  source->Play();
  source->PlayOneShot(Clip("cue", 0.5));
  StepSeconds(0.25);

  audioListener().pause = true;
  audioListener().volume = 0.25f;
  // Longer than either clip, so both would be over if their time ran on while the listener is
  // paused.
  StepSeconds(2.0);
  EXPECT_TRUE(recorder->listenerPaused());
  EXPECT_FLOAT_EQ(recorder->listenerVolume(), 0.25f);
  EXPECT_EQ(recorder->PlayingClips(), (Strings{"music", "cue"}));
  EXPECT_NEAR(recorder->PositionOf(source->voice()), 0.25, 1e-6);

  audioListener().pause = false;
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // The cue had 0.25 seconds left, so it would have ended by now without the pause.
  StepSeconds(0.5);
  EXPECT_EQ(recorder->PlayingClips(), (Strings{"music", "cue"})) << "the source's cue holds too";
  EXPECT_NEAR(recorder->PositionOf(source->voice()), 0.25, 1e-6);

  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  // The cue reaches 0.25 + 0.3 = 0.55, past its 0.5 seconds, while the music stands at 0.55 of
  // 1.0.
  StepSeconds(0.3);
  EXPECT_EQ(recorder->PlayingClips(), (Strings{"music"}));
  // The music reaches 1.05 and ends by itself.
  StepSeconds(0.5);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, EveryClipThatStartsIsReportedAtTheEndOfItsFrame) {
  events().SetRecording(true);
  source->playOnAwake = true;
  source->clip = Clip("intro", 1.0);
  // The source was enabled when it was added, so it has to go off and on again for playOnAwake to
  // act on the clip set above.
  source->SetEnabled(false);
  source->SetEnabled(true);  // plays on enable
  // Set after the intro has started, yet its event says loop true: the flag is read when the frame
  // ends.
  source->loop = true;
  source->clip = music;
  source->Play();  // replaces the intro in the same frame
  source->PlayOneShot(Clip("click", 0.1));
  // A null clip starts nothing and leaves no event, hence three entries below and not four.
  source->PlayOneShot(nullptr);
  EXPECT_TRUE(events().recorded().empty()) << "sent once the loop flag is settled";
  StepFrames(1);

  Strings seen;
  for (const cs::GameEvent& e : events().recorded()) {
    ASSERT_EQ(e.type, "sound");
    EXPECT_EQ(e.frame, 1);
    seen.push_back(cs::GameEvents::ToJson(e.fields));
  }
  EXPECT_EQ(seen, (Strings{R"({"clip":"intro","loop":true,"oneShot":false,"source":"Speaker"})",
                           R"({"clip":"music","loop":true,"oneShot":false,"source":"Speaker"})",
                           R"({"clip":"click","loop":false,"oneShot":true,"source":"Speaker"})"}));
}

}  // namespace
