#include "platform/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include <fmt/format.h>

#include "platform/ads/AdOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/NumberText.h"
#include "platform/engine/Random.h"
#include "platform/ui/UiServer.h"

namespace cs {

class SimBanner;
class SimInterstitial;
class SimRewarded;

// Load state shared by every kind of unit.
struct LoadSlot {
  bool loaded = false;
  bool loading = false;
  bool failed = false;
  bool requested = false;
  double due = 0.0;  // real seconds when the load in flight settles
  int request = 0;   // serial of the request the ad loaded or loading came from
};

struct SimulatedAdNetwork::State {
  Settings settings;
  Random random;
  double now = 0.0;  // real seconds, as of the last BeginFrame
  // The screen as of the last BeginFrame: pixels and dots per inch (the
  // banners' areas are measured on it).
  glm::vec2 screen{0.0f};
  float dpi = 160.0f;
  // Real seconds when the last full-screen ad closed; none yet: far past.
  double lastFullScreenClose = -1.0e9;
  bool initialized = false;
  std::string appId;
  int requestSerial = 0;
  std::vector<Call> calls;
  // Notices wait here until the next BeginFrame hands them out.
  std::vector<std::function<void()>> notices;
  // Notices held back one more frame (a reward after its close).
  std::vector<std::function<void()>> nextFrameNotices;
  bool mediationOpen = false;
  // Bumped by every change the overlay's view is made of while no card or
  // test screen is up: a banner made, dropped, shown, hidden or loaded, a
  // card shown or closed, the test screen opened or closed. (While a card
  // or the test screen is up the view follows the clock and is made every
  // frame.)
  std::uint64_t viewVersion = 1;

  // Full-screen ad now up.
  std::string showingKind;  // "", "interstitial", "rewarded"
  std::string showingUnit;
  double shownAt = 0.0;
  bool rewardEarned = false;
  std::weak_ptr<InterstitialAd> showingInterstitial;

  // The handles handed out, which their owners may drop at any time. The
  // frame's passes test `weak.expired()` and then use `raw`: no reference
  // count is taken (all on the main thread, nothing is dropped in between).
  template <typename T>
  struct Handed {
    std::weak_ptr<T> weak;
    T* raw;
    bool expired() const { return weak.expired(); }
    std::shared_ptr<T> lock() const { return weak.lock(); }
  };
  std::vector<Handed<SimBanner>> banners;
  std::vector<Handed<SimInterstitial>> interstitials;
  std::shared_ptr<SimRewarded> rewarded;

  explicit State(Settings s, std::uint64_t seed) : settings(s), random(seed) {}

  // The engine the network serves, known from the first frame (nothing can
  // load, and so nothing show, before one). A full-screen ad covers its
  // game from the show to the close.
  Engine* engine = nullptr;
  void Cover(bool covered) {
    if (engine) engine->SetCovered(covered);
  }

  bool Capped() const {
    if (!showingKind.empty()) return true;
    const double cap = std::max(0.0f, settings.frequencyCapSeconds);
    return cap > 0.0 && now - lastFullScreenClose + 1e-9 < cap;
  }

  void Record(std::string op, std::string unit, int request = 0) {
    calls.push_back({std::move(op), std::move(unit), request});
  }
  // A load with the request already loaded or loading changes nothing (one
  // load in flight at a time); a load with another request replaces the ad,
  // as a real network does when the request changes (a consent answer).
  void StartLoad(LoadSlot& slot, bool canFill, int request) {
    slot.requested = true;
    if ((slot.loading || slot.loaded) && slot.request == request) return;
    slot.request = request;
    slot.loaded = false;
    slot.loading = true;
    slot.failed = false;
    slot.due = now + std::max(0.0f, settings.latencySeconds);
    // The roll is taken now so that the outcome does not depend on frames.
    slot.failed = !canFill || !Fills();
  }
  bool Fills() {
    const float f = settings.fillRate;
    if (f >= 1.0f) return true;
    if (f <= 0.0f) return false;
    return random.Value() < f;
  }
  static std::string StateOf(const LoadSlot& s, bool showing) {
    if (showing) return "showing";
    if (s.loading) return "loading";
    if (s.loaded) return "loaded";
    if (s.failed) return "no fill";
    return s.requested ? "idle" : "not requested";
  }
};

using State = SimulatedAdNetwork::State;

namespace {

// Settles a due load: the notice is queued, the state changes when it is
// delivered, so IsLoaded() and the loaded notice always agree.
// `self`: the handle's shared_ptr or weak_ptr (copied only when due).
template <typename Pointer>
void Settle(State& st, LoadSlot& slot, const Pointer& self) {
  using Handle = typename Pointer::element_type;
  if (!slot.loading || st.now + 1e-9 < slot.due) return;
  slot.loading = false;
  std::weak_ptr<Handle> weak = self;
  LoadSlot* s = &slot;
  State* state = &st;  // owns the notice
  const bool failed = slot.failed;
  const int request = slot.request;
  st.notices.push_back([weak, s, state, failed, request] {
    auto h = weak.lock();
    // Replaced meanwhile by a load with another request: that one settles.
    if (!h || s->loading || s->request != request) return;
    s->loaded = !failed;
    ++state->viewVersion;
    if (failed)
      h->OnAdFailedToLoad.InvokeAll("No fill");
    else
      h->OnAdLoaded.InvokeAll();
  });
}

}  // namespace

class SimBanner final : public BannerView, public std::enable_shared_from_this<SimBanner> {
 public:
  SimBanner(std::weak_ptr<State> st, std::string unit, AdSize size, AdPosition pos, int x, int y)
      : state_(std::move(st)), unit_(std::move(unit)), size_(size), pos_(pos), x_(x), y_(y) {}
  void LoadAd(const AdRequest& request) override {
    if (auto st = state_.lock()) {
      st->Record("load", unit_, request.serial);
      st->StartLoad(slot, true, request.serial);
    }
  }
  void Show() override {
    shown_ = true;
    if (auto st = state_.lock()) {
      st->Record("show", unit_);
      ++st->viewVersion;
    }
  }
  void Hide() override {
    shown_ = false;
    if (auto st = state_.lock()) {
      st->Record("hide", unit_);
      ++st->viewVersion;
    }
  }
  bool IsLoaded() const override { return slot.loaded; }
  bool IsShown() const override { return shown_; }
  const std::string& unitId() const override { return unit_; }
  AdSize size() const override { return size_; }
  AdPosition position() const override { return pos_; }
  int xDp() const override { return x_; }
  int yDp() const override { return y_; }
  std::optional<Rect> ScreenArea() const override {
    auto st = state_.lock();
    if (!st || !shown_ || !slot.loaded || st->screen.x <= 0.0f || st->screen.y <= 0.0f)
      return std::nullopt;
    // Where the overlay draws it: dp are 1/160 inch.
    const float px = st->dpi / 160.0f;
    const glm::vec2 size =
        (size_ == AdSize::Banner ? glm::vec2(320.0f, 50.0f) : glm::vec2(300.0f, 250.0f)) * px;
    glm::vec2 min{(st->screen.x - size.x) * 0.5f, 0.0f};  // bottom centre
    if (pos_ == AdPosition::Top) {
      min.y = st->screen.y - size.y;
    } else if (pos_ == AdPosition::Custom) {
      min = {static_cast<float>(x_) * px, st->screen.y - static_cast<float>(y_) * px - size.y};
    }
    return Rect{min, size};
  }

  LoadSlot slot;

 private:
  std::weak_ptr<State> state_;
  std::string unit_;
  AdSize size_;
  AdPosition pos_;
  int x_, y_;
  bool shown_ = false;
};

class SimInterstitial final : public InterstitialAd,
                              public std::enable_shared_from_this<SimInterstitial> {
 public:
  SimInterstitial(std::weak_ptr<State> st, std::string unit)
      : state_(std::move(st)), unit_(std::move(unit)) {}
  void LoadAd(const AdRequest& request) override {
    if (auto st = state_.lock()) {
      st->Record("load", unit_, request.serial);
      st->StartLoad(slot, true, request.serial);
    }
  }
  bool IsLoaded() const override { return slot.loaded; }
  void Show() override {
    auto st = state_.lock();
    if (!st || !slot.loaded) return;
    if (st->showingKind.empty() && st->Capped()) {
      // Held back by the frequency cap: nothing shows, the ad stays loaded.
      st->Record("capped", unit_);
      Log::Info("ads: {} held back by the frequency cap ({} s)", unit_,
                st->settings.frequencyCapSeconds);
      return;
    }
    st->Record("show", unit_);
    if (!st->showingKind.empty()) {
      // It could not be shown: it is closed at once, so its owner is never
      // left waiting for a close that does not come.
      Log::Info("ads: {} not shown, another ad is up", unit_);
      std::weak_ptr<SimInterstitial> weak = weak_from_this();
      st->notices.push_back([weak] {
        if (auto h = weak.lock()) h->OnAdClosed.InvokeAll();
      });
      return;
    }
    slot.loaded = false;  // one show per load
    st->showingKind = "interstitial";
    st->showingUnit = unit_;
    st->shownAt = st->now;
    st->showingInterstitial = weak_from_this();
    ++st->viewVersion;
    st->Cover(true);
  }
  const std::string& unitId() const override { return unit_; }

  LoadSlot slot;

 private:
  std::weak_ptr<State> state_;
  std::string unit_;
};

class SimRewarded final : public RewardBasedVideoAd {
 public:
  explicit SimRewarded(std::weak_ptr<State> st) : state_(std::move(st)) {}
  void LoadAd(const AdRequest& request, const std::string& unitId) override {
    auto st = state_.lock();
    if (!st) return;
    unit_ = unitId;
    st->Record("load", unit_, request.serial);
    st->StartLoad(slot, st->settings.rewarded != SimulatedAdNetwork::Settings::Rewarded::Never,
                  request.serial);
  }
  bool IsLoaded() const override { return slot.loaded; }
  void Show() override {
    auto st = state_.lock();
    if (!st || !slot.loaded) return;
    st->Record("show", unit_);
    if (!st->showingKind.empty()) {
      Log::Info("ads: rewarded video not shown, another ad is up");
      std::weak_ptr<SimRewarded> weak = st->rewarded;
      st->notices.push_back([weak] {
        if (auto h = weak.lock()) h->OnAdClosed.InvokeAll();
      });
      return;
    }
    slot.loaded = false;
    st->showingKind = "rewarded";
    st->showingUnit = unit_;
    st->shownAt = st->now;
    st->rewardEarned = false;
    ++st->viewVersion;
    st->Cover(true);
  }
  const std::string& unitId() const override { return unit_; }

  LoadSlot slot;

 private:
  std::weak_ptr<State> state_;
  std::string unit_;
};

// ---- Settings ----

std::optional<SimulatedAdNetwork::Settings> SimulatedAdNetwork::Settings::Parse(
    std::string_view text, std::string& error) {
  Settings s;
  auto number = [&](std::string_view key, std::string_view v, double lo, double hi,
                    float& out) -> bool {
    std::string why;
    const auto value = NumberText::ReadReal(v, lo, hi, why);
    if (!value) {
      error = fmt::format("--ads {}: {}", key, why);
      return false;
    }
    out = static_cast<float>(*value);
    return true;
  };
  constexpr std::string_view kExpected =
      "expected fill=F,latency=S,rewarded=complete|close|never,order=reward-first|close-first,"
      "cap=C";
  std::vector<std::string_view> items;
  for (std::size_t pos = 0;;) {
    const std::size_t comma = text.find(',', pos);
    items.push_back(text.substr(pos, comma == std::string_view::npos ? comma : comma - pos));
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  for (std::string_view item : items) {
    if (item.empty()) {
      error = fmt::format("--ads: empty setting; {}", kExpected);
      return std::nullopt;
    }
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos) {
      error =
          fmt::format("--ads: '{}' is not key=value (fill, latency, rewarded, order or cap)", item);
      return std::nullopt;
    }
    const std::string_view key = item.substr(0, eq);
    const std::string_view value = item.substr(eq + 1);
    if (key == "fill") {
      if (!number(key, value, 0.0f, 1.0f, s.fillRate)) return std::nullopt;
    } else if (key == "latency") {
      if (!number(key, value, 0.0f, 60.0f, s.latencySeconds)) return std::nullopt;
    } else if (key == "cap") {
      if (!number(key, value, 0.0f, 3600.0f, s.frequencyCapSeconds)) return std::nullopt;
    } else if (key == "rewarded") {
      if (value == "complete")
        s.rewarded = Rewarded::Complete;
      else if (value == "close")
        s.rewarded = Rewarded::Close;
      else if (value == "never")
        s.rewarded = Rewarded::Never;
      else {
        error = fmt::format("--ads rewarded: '{}' is not complete, close or never", value);
        return std::nullopt;
      }
    } else if (key == "order") {
      if (value == "reward-first")
        s.rewardOrder = Order::RewardFirst;
      else if (value == "close-first")
        s.rewardOrder = Order::CloseFirst;
      else {
        error = fmt::format("--ads order: '{}' is not reward-first or close-first", value);
        return std::nullopt;
      }
    } else {
      error =
          fmt::format("--ads: unknown setting '{}' (fill, latency, rewarded, order or cap)", key);
      return std::nullopt;
    }
  }
  return s;
}

// ---- Network ----

SimulatedAdNetwork::SimulatedAdNetwork(Settings settings, std::uint64_t seed)
    : state_(std::make_shared<State>(settings, seed ^ 0xAD5EEDull)),
      overlay_(std::make_unique<AdOverlay>()) {
  overlay_->onCloseFullScreen = [this] { CloseFullScreenAd(); };
  overlay_->onCloseMediation = [this] { CloseMediationTestSuite(); };
}

SimulatedAdNetwork::SimulatedAdNetwork() : SimulatedAdNetwork(Settings{}, 1) {}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

AdNetwork& AdNetwork::Of(Engine& engine) {
  if (auto* network = engine.GetSubsystem<AdNetwork>()) return *network;
  SimulatedAdNetwork::Settings defaults;
  defaults.autoPlay = engine.headless();
  return engine.AddSubsystem(std::make_unique<SimulatedAdNetwork>(defaults, engine.config().seed));
}

SimulatedAdNetwork& SimulatedAdNetwork::Install(Engine& engine, Settings settings) {
  if (auto* existing = engine.GetSubsystem<SimulatedAdNetwork>()) {
    existing->settings() = settings;
    return *existing;
  }
  return engine.AddSubsystem(std::make_unique<SimulatedAdNetwork>(settings, engine.config().seed));
}

void SimulatedAdNetwork::Initialize(const std::string& appId) {
  state_->initialized = true;
  state_->appId = appId;
  state_->Record("initialize", appId);
}

std::shared_ptr<BannerView> SimulatedAdNetwork::CreateBannerView(const std::string& unitId,
                                                                 AdSize size, AdPosition position) {
  auto b = std::make_shared<SimBanner>(state_, unitId, size, position, 0, 0);
  state_->banners.push_back({b, b.get()});
  ++state_->viewVersion;
  return b;
}

std::shared_ptr<BannerView> SimulatedAdNetwork::CreateBannerView(const std::string& unitId,
                                                                 AdSize size, int xDp, int yDp) {
  auto b = std::make_shared<SimBanner>(state_, unitId, size, AdPosition::Custom, xDp, yDp);
  state_->banners.push_back({b, b.get()});
  ++state_->viewVersion;
  return b;
}

std::shared_ptr<InterstitialAd> SimulatedAdNetwork::CreateInterstitial(const std::string& unitId) {
  auto i = std::make_shared<SimInterstitial>(state_, unitId);
  state_->interstitials.push_back({i, i.get()});
  return i;
}

std::shared_ptr<RewardBasedVideoAd> SimulatedAdNetwork::RewardBasedVideo() {
  if (!state_->rewarded) state_->rewarded = std::make_shared<SimRewarded>(state_);
  return state_->rewarded;
}

AdRequestPtr SimulatedAdNetwork::BuildRequest() {
  auto r = std::make_shared<AdRequest>();
  r->serial = ++state_->requestSerial;
  return r;
}

void SimulatedAdNetwork::OpenMediationTestSuite(const std::string& appId) {
  state_->Record("test_suite", appId);
  state_->mediationOpen = true;
  ++state_->viewVersion;
}

void SimulatedAdNetwork::SetFrequencyCap(double seconds) {
  state_->settings.frequencyCapSeconds = static_cast<float>(std::max(0.0, seconds));
}
double SimulatedAdNetwork::frequencyCap() const {
  return state_->settings.frequencyCapSeconds;
}
bool SimulatedAdNetwork::FrequencyCapped() const {
  return state_->Capped();
}

bool SimulatedAdNetwork::mediationTestSuiteOpen() const {
  return state_->mediationOpen;
}
void SimulatedAdNetwork::CloseMediationTestSuite() {
  state_->mediationOpen = false;
  ++state_->viewVersion;
}

SimulatedAdNetwork::Settings& SimulatedAdNetwork::settings() {
  return state_->settings;
}
const std::string& SimulatedAdNetwork::appId() const {
  return state_->appId;
}
bool SimulatedAdNetwork::initialized() const {
  return state_->initialized;
}
const std::vector<SimulatedAdNetwork::Call>& SimulatedAdNetwork::calls() const {
  return state_->calls;
}

int SimulatedAdNetwork::CountCalls(std::string_view op, std::string_view unitId) const {
  return static_cast<int>(
      std::count_if(state_->calls.begin(), state_->calls.end(),
                    [&](const Call& c) { return c.op == op && c.unitId == unitId; }));
}

std::string SimulatedAdNetwork::showing() const {
  return state_->showingKind;
}

void SimulatedAdNetwork::CloseFullScreenAd() {
  State& st = *state_;
  if (st.showingKind.empty()) return;
  const std::string kind = st.showingKind;
  st.showingKind.clear();
  st.showingUnit.clear();
  st.lastFullScreenClose = st.now;
  ++st.viewVersion;
  st.Cover(false);
  if (kind == "interstitial") {
    std::weak_ptr<InterstitialAd> weak = st.showingInterstitial;
    st.showingInterstitial.reset();
    st.notices.push_back([weak] {
      if (auto h = weak.lock()) h->OnAdClosed.InvokeAll();
    });
  } else {
    std::weak_ptr<SimRewarded> weak = st.rewarded;
    st.notices.push_back([weak] {
      if (auto h = weak.lock()) h->OnAdClosed.InvokeAll();
    });
  }
}

std::vector<SimulatedAdNetwork::UnitStatus> SimulatedAdNetwork::Units() const {
  const State& st = *state_;
  std::vector<UnitStatus> out;
  for (auto& w : st.banners)
    if (auto b = w.lock()) out.push_back({"banner", b->unitId(), State::StateOf(b->slot, false)});
  for (auto& w : st.interstitials)
    if (auto i = w.lock()) {
      const bool up = st.showingKind == "interstitial" && st.showingInterstitial.lock() == i;
      out.push_back({"interstitial", i->unitId(), State::StateOf(i->slot, up)});
    }
  if (st.rewarded)
    out.push_back({"rewarded", st.rewarded->unitId(),
                   State::StateOf(st.rewarded->slot, st.showingKind == "rewarded")});
  return out;
}

void SimulatedAdNetwork::BeginFrame(Engine& engine) {
  State& st = *state_;
  st.engine = &engine;
  st.now = engine.time().unscaledTime();
  st.screen = UiServer::Of(engine).screenSize();
  st.dpi = engine.application().screenDpi();
  // Notices held back last frame go out first this frame.
  if (!st.nextFrameNotices.empty()) {
    auto held = std::move(st.nextFrameNotices);
    st.nextFrameNotices.clear();
    for (auto& n : st.notices) held.push_back(std::move(n));
    st.notices = std::move(held);
  }

  // Loads that are due settle; dropped handles are forgotten.
  if (std::erase_if(st.banners, [](auto& w) { return w.expired(); }) > 0) ++st.viewVersion;
  std::erase_if(st.interstitials, [](auto& w) { return w.expired(); });
  for (auto& h : st.banners) Settle(st, h.raw->slot, h.weak);
  for (auto& h : st.interstitials) Settle(st, h.raw->slot, h.weak);
  if (st.rewarded) Settle(st, st.rewarded->slot, st.rewarded);

  // The full-screen ad now up.
  const double up = st.now - st.shownAt;
  double rewardedLeft = 0.0;
  if (st.showingKind == "interstitial") {
    if (st.settings.autoPlay && up + 1e-9 >= st.settings.interstitialSeconds) CloseFullScreenAd();
  } else if (st.showingKind == "rewarded") {
    const double length = std::max(0.0f, st.settings.rewardedSeconds);
    rewardedLeft = std::max(0.0, length - up);
    const bool closesEarly =
        st.settings.autoPlay && st.settings.rewarded == Settings::Rewarded::Close;
    if (closesEarly) {
      if (up + 1e-9 >= length * 0.5) CloseFullScreenAd();
    } else if (!st.rewardEarned && up + 1e-9 >= length) {
      st.rewardEarned = true;
      ++st.viewVersion;
      std::weak_ptr<SimRewarded> weak = st.rewarded;
      auto reward = [weak] {
        if (auto h = weak.lock()) h->OnAdRewarded.InvokeAll(AdReward{});
      };
      // Watched to the end: the card goes with its reward, whose notice
      // comes first or a frame after the close.
      if (st.settings.rewardOrder == Settings::Order::CloseFirst) {
        CloseFullScreenAd();
        st.nextFrameNotices.push_back(std::move(reward));
      } else {
        st.notices.push_back(std::move(reward));
        CloseFullScreenAd();
      }
    }
  }

  // Every notice queued since the last frame, in order. Handlers may queue
  // more (a load); those wait for the next frame.
  auto due = std::move(st.notices);
  st.notices.clear();
  for (auto& notice : due) notice();

  // A handler may have dropped a banner.
  for (auto& h : st.banners)
    if (h.expired()) {
      ++st.viewVersion;
      break;
    }
  // The view is made again only when something it shows may have changed:
  // the card's countdown and close button and the test screen's states
  // follow the clock, so while either is up it is made every frame.
  const bool clocked = !st.showingKind.empty() || st.mediationOpen;
  if (clocked || st.viewVersion != viewVersion_) {
    viewVersion_ = st.viewVersion;
    MakeView(up, rewardedLeft);
  }
  overlay_->Sync(engine, view_, clocked ? 0 : viewVersion_);
}

void SimulatedAdNetwork::MakeView(double up, double rewardedLeft) {
  const State& st = *state_;
  // Filled in place: the strings keep their storage from frame to frame.
  AdOverlay::View& view = view_;
  std::size_t shown = 0;
  for (auto& h : st.banners)
    if (!h.expired()) {  // a notice's handler may have dropped it
      const SimBanner* b = h.raw;
      if (shown == view.banners.size()) view.banners.emplace_back();
      AdOverlay::BannerView& v = view.banners[shown++];
      if (v.unitId != b->unitId()) v.unitId = b->unitId();
      v.size = b->size();
      v.position = b->position();
      v.xDp = b->xDp();
      v.yDp = b->yDp();
      v.visible = b->IsShown() && b->IsLoaded();
    }
  view.banners.resize(shown);
  if (view.fullScreen.kind != st.showingKind) view.fullScreen.kind = st.showingKind;
  if (view.fullScreen.unitId != st.showingUnit) view.fullScreen.unitId = st.showingUnit;
  view.fullScreen.rewardEarned = st.rewardEarned;
  view.fullScreen.secondsLeft = rewardedLeft;
  // Nothing to close while no card is up.
  view.fullScreen.closeAvailable =
      st.showingKind == "rewarded" ||
      (!st.showingKind.empty() && up + 1e-9 >= st.settings.interstitialSeconds);
  view.mediationOpen = st.mediationOpen;
  view.mediationLines.clear();
  if (st.mediationOpen) {
    view.mediationLines.push_back(fmt::format("app  {}", st.appId));
    for (const UnitStatus& u : Units())
      view.mediationLines.push_back(fmt::format("{}  {}  {}", u.kind, u.unitId, u.state));
  }
}

}  // namespace cs
