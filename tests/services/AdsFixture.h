#pragma once
// An ad manager on a simulated network whose ads fill at once after half a
// second of real time, interstitials close after one second and rewarded
// videos last two. Preferences live in memory; game events are recorded.
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/engine/GameEvents.h"
#include "platform/engine/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"

namespace curbside::testing {

class AdsFixture : public EngineFixture {
 protected:
  AdsFixture() : store_(cs::PrefStore::OpenInMemory()) {
    prefs().Install(store_.get());
    events().SetRecording(true);
    settings.fillRate = 1.0f;
    settings.latencySeconds = 0.5f;
    settings.interstitialSeconds = 1.0f;
    settings.rewardedSeconds = 2.0f;
    settings.autoPlay = true;
  }
  ~AdsFixture() override { prefs().Install(nullptr); }

  // Makes the network and the manager and runs the frame in which the
  // manager starts (initialisation and the first banner request).
  void StartAds(bool testMode = false) {
    net = &cs::SimulatedAdNetwork::Install(engine, settings);
    ads = AdsManager::CreateIn(activeScene());
    ads->TestMode = testMode;
    Step(kFrame);
  }
  // The request sequence ends 2.6 s after the start; its last loads settle
  // half a second later.
  void FinishSequence() { StepSeconds(3.5); }

  int Loads(std::string_view unit) const { return net->CountCalls("load", unit); }
  int Shows(std::string_view unit) const { return net->CountCalls("show", unit); }

  int CountPlacements(std::string_view placement, bool shown) const {
    int n = 0;
    for (auto& e : events().recorded()) {
      if (e.type != "ad_placement") continue;
      auto* p = e.Get("placement");
      auto* s = e.Get("shown");
      n += p && std::get<std::string>(*p) == placement && s && std::get<bool>(*s) == shown;
    }
    return n;
  }

  cs::SimulatedAdNetwork::Settings settings;
  cs::SimulatedAdNetwork* net = nullptr;
  AdsManager* ads = nullptr;

 private:
  std::unique_ptr<cs::PrefStore> store_;
};

}  // namespace curbside::testing
