// The Curbside executable: the windowed game, or a headless run that steps
// the engine with a fixed frame time and ends with a JSON summary line.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "CarTelemetry.h"
#include "NumberFlag.h"
#include "core/GameIdentity.h"
#include "core/PrefKeys.h"
#include "core/PrefRules.h"
#include "frontend/CarSelectionUI.h"
#include "gameplay/MissionChoice.h"
#include "gameplay/data/RosterDataLoader.h"
#include "platform/ads/Analytics.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/audio/AudioSystem.h"
#include "platform/desktop/AppLifecycle.h"
#include "platform/desktop/FramePacer.h"
#include "platform/desktop/FrameTimes.h"
#include "platform/desktop/InputSystem.h"
#include "platform/desktop/Window.h"
#include "platform/engine/DataRoot.h"
#include "platform/engine/DiskFileSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/StepClock.h"
#include "platform/image/ImageDecoder.h"
#include "platform/mesh/RenderServer.h"
#include "platform/render/ProgramCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/web/WebRequests.h"
#include "scenes/GamePlayScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"
#include "services/DialogAnswers.h"

// The git revision the game was built from, "" outside a checkout (written
// at build time by cmake/BuildRevision.cmake).
extern const char kBuildRevision[];

namespace {

using curbside::AddNumberFlag;

struct Options {
  bool headless = false;
  std::string scene;
  long long frames = -1;
  double seconds = -1.0;
  double fixedDt = 1.0 / 60.0;
  unsigned long long seed = 1;
  std::string prefs;
  bool events = false;
  std::string mode;
  int level = 0;
  int car = -1;
  int mission = 0;       // 1..3: a taxi mission of that mode (the level from --level)
  std::string autoplay;  // "", "drive" or "crash"
  bool autoplaySet = false;
  std::string screenshot;  // windowed: the last frame goes to this PNG
  std::string ads;         // the simulated ad network's outcomes
  std::string clock;       // the wall clock's start, "" for the machine's time
  bool uncapped = false;   // windowed: no cap at the display's rate, no vsync
  double renderScale = 1.0;
  std::string shadows = "on";  // windowed: the sun's shadow map, or blobs
  std::string programCache;    // empty: the default folder; "off": none
  std::string gl;              // windowed: "gl" or "es"; empty: the stored setting
  std::string webBase;         // the origin every fetched address moves to
  bool offline = false;        // nothing asked of the network this run
  std::string answers;         // scripted answers to the ad manager's dialogs
  std::string telemetry;       // the car's state, a line per game step, to this file
  std::string logLevel = "info";
};

// Exit code for a bad command line, distinct from a failed run (1).
constexpr int kUsageError = 2;
// A windowed start without a window: the run failed before it began.
constexpr int kNoWindow = 1;
// The game's step: per-frame rules (fuel drain) are tuned for 60 a second.
constexpr double kGameStep = 1.0 / 60.0;

// "curbside 0.1.0 (git 0123456789ab)": the name, the project's version and,
// when built from a checkout, the revision.
std::string VersionText() {
  std::string text = std::string("curbside ") + CURBSIDE_VERSION;
  if (kBuildRevision[0] != '\0') text += std::string(" (git ") + kBuildRevision + ")";
  return text;
}

int UsageError(const std::string& message) {
  std::cerr << "curbside: " << message << "\nRun 'curbside --help' for the flags.\n";
  return kUsageError;
}

// The first flag given with an empty value ("--scene ''"), or nullptr: an
// empty value never quietly stands for a flag's default.
const CLI::Option* EmptyValue(const CLI::App& cli) {
  for (const CLI::Option* o : cli.get_options()) {
    if (o->count() == 0 || o->get_expected_max() == 0) continue;
    for (const std::string& value : o->results())
      if (value.empty()) return o;
  }
  return nullptr;
}

// The dates the game writes as text and reads back (the daily gift's ISO
// time, the free cash's ticks): four-digit years after the Unix epoch, with
// room for a long run.
constexpr std::int64_t kEarliestClock = 0;               // 1970-01-01T00:00:00Z
constexpr std::int64_t kLatestClock = 253370764800 - 1;  // 9998-12-31T23:59:59Z

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char** argv) {
  // The game's name, folders and data-folder variable, as the engine, the
  // window, the web requests and the default paths use them.
  const cs::AppIdentity identity = curbside::GameIdentity::Get();
  Options opt;
  CLI::App cli{"Curbside: a 3D driving and parking game", "curbside"};
  cli.set_version_flag("--version", VersionText(), "Print the version and exit");
  cli.add_flag("--headless", opt.headless, "Run without a window, sound device or GL context");
  cli.add_option("--scene", opt.scene, "Start in this scene instead of the first one");
  AddNumberFlag(cli, "--frames", opt.frames, 0LL, std::numeric_limits<long long>::max(),
                "Stop after N frames");
  AddNumberFlag(cli, "--seconds", opt.seconds, 0.001, 1.0e7, "Stop after S seconds of run time");
  AddNumberFlag(cli, "--fixed-dt", opt.fixedDt, 0.0001, 1.0,
                "Frame time in seconds for a headless run");
  AddNumberFlag(cli, "--seed", opt.seed, 0ULL, std::numeric_limits<unsigned long long>::max(),
                "Seed of the random source");
  cli.add_option("--prefs", opt.prefs, "Preference store file (default under the XDG data dir)");
  cli.add_option("--screenshot", opt.screenshot, "Windowed: write the last frame to this PNG file");
  cli.add_flag("--events", opt.events, "Print one JSON line per game event on standard output");
  cli.add_option("--mode", opt.mode,
                 "levels or endless; stored as the menus store it, then GamePlay opens")
      ->check(CLI::IsMember({"levels", "endless"}));
  AddNumberFlag(cli, "--level", opt.level, 1, 10, "Level 1 to 10 to play (opens GamePlay)");
  AddNumberFlag(cli, "--car", opt.car, 0, 99, "Car number of the roster to drive (opens GamePlay)");
  AddNumberFlag(cli, "--mission", opt.mission, 1, 3,
                "Taxi mission mode 1 to 3 to play, level from --level (default 1), in the "
                "default mission vehicle (opens GamePlay; stores no menu choice)");
  auto* autoplay =
      cli.add_option("--autoplay", opt.autoplay,
                     "Let the built-in driver play; 'crash' first drives into a hurdle")
          ->expected(0, 1)
          ->default_str("drive")
          ->check(CLI::IsMember({"drive", "crash"}));
  cli.add_option("--ads", opt.ads,
                 "Simulated ad network: fill=F (0..1), latency=S (seconds), "
                 "rewarded=complete|close|never, order=reward-first|close-first");
  cli.add_option("--clock", opt.clock,
                 "Start the wall clock at this instant, e.g. 2026-12-24T08:00:00Z (local time "
                 "then has the given offset)");
  cli.add_flag("--uncapped", opt.uncapped,
               "Windowed: draw as fast as the machine can (no vsync, no cap at the display's "
               "rate); the game still steps at 60 Hz");
  AddNumberFlag(cli, "--render-scale", opt.renderScale, 0.25, 1.0,
                "Windowed: draw the 3D view at this share of the window's resolution (the "
                "interface stays sharp), for slow machines");
  cli.add_option("--shadows", opt.shadows,
                 "Windowed: 'on' (the default) for the sun's shadows, 'off' for a soft blob "
                 "under each car only, for slow machines")
      ->check(CLI::IsMember({"on", "off"}));
  cli.add_option("--program-cache", opt.programCache,
                 "Windowed: the folder that keeps compiled shader programs for the next start "
                 "(default under the XDG cache dir), or 'off' to compile them at every start");
  cli.add_option("--gl", opt.gl,
                 "Windowed: the graphics API, 'gl' (OpenGL 3.3) or 'es' (OpenGL ES 3.0, as "
                 "phones have); default: the stored setting, else gl")
      ->check(CLI::IsMember({"gl", "es"}));
  cli.add_option("--web-base", opt.webBase,
                 "Fetch every remote document from this origin instead, keeping its path, "
                 "e.g. http://127.0.0.1:8080");
  cli.add_flag("--offline", opt.offline,
               "Ask nothing of the network this run: no ad settings, geolocation or more-games "
               "catalogue (the stored setting \"Offline\" = 1 does it for every run)");
  cli.add_option("--answer", opt.answers,
                 "Answer dialogs by themselves, e.g. AgePopUp=no,Consent=yes (names: AgePopUp, "
                 "Consent, IPPermission, RateUsPopUp)");
  auto* telemetry = cli.add_option("--telemetry", opt.telemetry,
                                   "Write the car's state (step, position, heading, speed, the "
                                   "guide's target, the level's state) to this file, one JSON "
                                   "line per game step, flushed as written");
  cli.add_option("--log-level", opt.logLevel,
                 "Least severe log lines written to standard error: error, warning, info "
                 "(the default) or debug");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    return UsageError(e.what());
  }

  if (const CLI::Option* empty = EmptyValue(cli); empty && empty->get_name() != "--telemetry")
    return UsageError(empty->get_name() +
                      " was given an empty value: give a value or leave the flag out");
  const auto logLevel = cs::Log::ParseLevel(opt.logLevel);
  if (!logLevel)
    return UsageError("--log-level '" + opt.logLevel +
                      "' is not a level: give error, warning, info or debug");
  cs::Log::SetThreshold(*logLevel);

  std::string adsError;
  auto adSettings =
      opt.ads.empty()
          ? std::optional<cs::SimulatedAdNetwork::Settings>(cs::SimulatedAdNetwork::Settings{})
          : cs::SimulatedAdNetwork::Settings::Parse(opt.ads, adsError);
  if (!adSettings) return UsageError(adsError);
  std::optional<cs::ClockSetting> clockSetting;
  if (!opt.clock.empty()) {
    std::string clockError;
    clockSetting = cs::WallClock::Parse(opt.clock, clockError);
    if (!clockSetting) return UsageError("--clock " + clockError);
    if (clockSetting->unixSeconds < kEarliestClock || clockSetting->unixSeconds > kLatestClock)
      return UsageError("--clock '" + opt.clock +
                        "' is outside the dates the game stores and reads back: give a time "
                        "from 1970-01-01T00:00:00Z to 9998-12-31T23:59:59Z");
  }
  std::string answersError;
  const auto answers = curbside::DialogAnswers::Parse(opt.answers, answersError);
  if (!answers) return UsageError("--answer " + answersError);
  if (!opt.webBase.empty() && !cs::WebRequests::IsOrigin(opt.webBase))
    return UsageError("--web-base '" + opt.webBase +
                      "' is not an origin: give the scheme, host and a port from 1 to 65535 "
                      "only, for example http://127.0.0.1:8080");
  if (!opt.prefs.empty()) {
    // A device, a FIFO or a folder is no store, and SQLite would put its
    // journal beside it.
    std::error_code ec;
    const auto status = std::filesystem::status(opt.prefs, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
      return UsageError("--prefs '" + opt.prefs +
                        "' is not a regular file: give the store's file, or a new file name in "
                        "a folder you may write to");
  }

  std::unique_ptr<curbside::CarTelemetry> carTelemetry;
  if (telemetry->count() > 0) {
    std::string telemetryError;
    carTelemetry = curbside::CarTelemetry::Open(opt.telemetry, telemetryError);
    if (!carTelemetry) return UsageError(telemetryError);
  }

  opt.autoplaySet = autoplay->count() > 0;
  if (opt.autoplaySet && opt.autoplay.empty()) opt.autoplay = "drive";

  // SDL_VIDEODRIVER (offscreen, for instance) draws without a display.
  const char* videoDriver = std::getenv("SDL_VIDEODRIVER");
  // A windowed start that cannot have its window ends at once and says why,
  // rather than running for minutes without one.
  if (!opt.headless && !HasDisplay() && !(videoDriver && *videoDriver)) {
    std::cerr << "curbside: no display to open the game's window on (DISPLAY and "
                 "WAYLAND_DISPLAY are unset): start it from a desktop session, set "
                 "SDL_VIDEODRIVER=offscreen to draw without a display, or pass --headless for "
                 "a run without a window\n";
    return kNoWindow;
  }
  // The platform's own folder for the user's files (SDL's rules); on a
  // desktop it is the XDG folder the store has always used.
  const std::string platformFolder =
      opt.prefs.empty() ? cs::SdlPlatform::PrefFolder(identity.folderName) : std::string();
  const std::filesystem::path prefsPath =
      opt.prefs.empty() ? cs::PrefStore::ChoosePath(cs::PrefStore::DefaultPath(identity.folderName),
                                                    platformFolder)
                        : std::filesystem::path(opt.prefs);
  // Outlives the engine, whose preferences write to it. Opened before the
  // window: it holds the graphics API to open.
  auto store = cs::PrefStore::Open(prefsPath);
  // Offline for this run, or for every run by the stored setting (its rule:
  // only 1 means offline; anything else is repaired to 0 when it is read).
  const std::optional<int> storedOffline = store->FindInt(curbside::prefkeys::kOffline);
  const bool offline = opt.offline || (storedOffline && *storedOffline == 1);
  if (offline) cs::Log::Info("offline: nothing is asked of the network in this run");

  // Lives longer than the engine: the renderer's GL objects need its context.
  std::unique_ptr<cs::Window> window;
  if (!opt.headless) {
    // --gl, else the stored setting (read before the engine's repair rules
    // exist, so an unknown value is passed over here).
    std::string apiName = opt.gl;
    if (apiName.empty()) {
      apiName =
          store->GetString(curbside::prefkeys::kGraphicsApi, curbside::prefkeys::kGraphicsApiGl);
      if (!cs::GlApiNamed(apiName)) {
        cs::Log::Warning("the stored graphics API '{}' is neither gl nor es: using gl", apiName);
        apiName = curbside::prefkeys::kGraphicsApiGl;
      }
    }
    const cs::GlApi api = cs::GlApiNamed(apiName).value_or(cs::GlApi::Desktop);
    const cs::WindowConfig config{
        .title = identity.productName, .vsync = !opt.uncapped, .api = api};
    std::string windowError;
    window = cs::Window::Open(config, &windowError);
    if (!window && api == cs::GlApi::Es) {
      cs::Log::Warning(
          "no OpenGL ES 3.0 context: trying OpenGL 3.3 (start with --gl gl to skip "
          "this)");
      cs::WindowConfig desktop = config;
      desktop.api = cs::GlApi::Desktop;
      window = cs::Window::Open(desktop, &windowError);
    }
    if (!window) {
      std::cerr << "curbside: no window could be opened (" << windowError
                << "): install SDL2 and the OpenGL drivers (on Debian: apt-get install "
                   "libsdl2-2.0-0 libgl1-mesa-dri), choose another video driver with "
                   "SDL_VIDEODRIVER=x11 or wayland, or pass --headless for a run without a "
                   "window\n";
      return kNoWindow;
    } else {
      std::string iconError;
      const std::string iconFile =
          cs::DataRoot::Locate(identity, cs::SdlPlatform::BaseFolder()) + "/icons/curbside.png";
      if (const auto icon = cs::ImageDecoder::Load(cs::DiskFileSource{}, iconFile, iconError))
        window->SetIcon(*icon);
      else
        cs::Log::Warning("window icon not set: {}", iconError);
    }
  }
  // Headless runs keep standard output for events and the summary.
  if (opt.headless && opt.frames < 0 && opt.seconds < 0) {
    opt.seconds = 600.0;
    cs::Log::Info("no --frames or --seconds given: stopping after {} s", opt.seconds);
  }

  // --mode, --level and --car store what the menus store, then play; with
  // --mission the level is the mission's and nothing is stored.
  const bool playMission = opt.mission > 0;
  const bool playDirectly = !playMission && (!opt.mode.empty() || opt.level > 0 || opt.car >= 0);
  if (playMission && (!opt.mode.empty() || opt.car >= 0))
    return UsageError("--mission plays in the mission vehicle: leave out --mode and --car");
  if (opt.scene.empty() && (playDirectly || playMission))
    opt.scene = curbside::GamePlayScene::kName;

  int exitCode = 0;
  std::string sceneAtExit;
  long long framesRun = 0;
  double secondsRun = 0.0;
  {
    cs::Engine engine(cs::EngineConfig{.headless = opt.headless,
                                       .seed = opt.seed,
                                       .identity = identity,
                                       .webBase = opt.webBase,
                                       .offline = offline});
    // SDL finds the program's folder and opens addresses (headless runs
    // only record them).
    engine.application().dataRoot().SetProgramFolder(cs::SdlPlatform::BaseFolder());
    engine.application().SetUrlOpener(&cs::SdlPlatform::OpenURL);
    cs::PlayerPrefs& prefs = cs::PlayerPrefs::Of(engine);
    prefs.Install(store.get());
    curbside::PrefRules::Install(prefs);
    if (!opt.mode.empty()) prefs.SetInt("Mode", opt.mode == "endless" ? 2 : 1);
    if (opt.level > 0 && !playMission) prefs.SetInt("SelectedLevel", opt.level);
    if (opt.car >= 0) prefs.SetInt("SelectedVehicle_", opt.car);
    if (playMission)
      curbside::MissionChoice::Of(engine).pending =
          curbside::MissionChoice::Mission{.mode = opt.mission, .level = std::max(opt.level, 1)};
    // And whether that car suits that level, as the car screen stores it when
    // play starts: the countdown's recommendation pop-up reads it.
    if (playDirectly) {
      try {
        const curbside::RosterData roster = curbside::RosterDataLoader::Load(
            engine.application().files(),
            curbside::RosterDataLoader::PathFor(engine.application().dataRoot().Path()));
        curbside::CarSelectionUI::StoreCarRecommended(prefs,
                                                      curbside::CarSelectionUI::DetailsFor(roster));
      } catch (const std::exception& e) {
        // The gameplay scene reads the roster too and reports the fault.
        cs::Log::Warning("car recommendation not stored: {}", e.what());
      }
    }
    auto& run = curbside::RunOptions::Of(engine);
    run.autoplay = !opt.autoplaySet          ? curbside::RunOptions::Autoplay::Off
                   : opt.autoplay == "crash" ? curbside::RunOptions::Autoplay::Crash
                                             : curbside::RunOptions::Autoplay::Drive;
    run.quitWhenLevelEnds = opt.level > 0 || opt.mode == "endless" || playMission;
    curbside::DialogAnswers::Of(engine).table = *answers;

    if (clockSetting) engine.clock().Set(*clockSetting);
    cs::WebRequests& web = cs::WebRequests::Of(engine);
    // Headless frames run far faster than real time: let a frame wait a
    // little for replies in flight, so a loopback reply lands in the next
    // frame as it would at 60 frames a second.
    if (opt.headless) web.SetPollWait(0.01);
    // Headless: a silent backend that records what plays.
    cs::AudioSystem::Install(engine);
    // Headless, or with the built-in driver at the wheel, the ad outcomes
    // play by themselves; windowed, the player closes and watches them.
    adSettings->autoPlay = opt.headless || opt.autoplaySet;
    cs::SimulatedAdNetwork::Install(engine, *adSettings);
    // Analytics lines go beside the preference store.
    cs::Analytics::Install(engine, prefsPath.parent_path() / "analytics.jsonl");
    if (window) {
      cs::InputSystem::Install(engine, *window);
      // A phone's trips to the background: the game pauses and the store
      // is flushed; it comes back paused.
      cs::AppLifecycle::Install(engine);
      const std::filesystem::path programCache =
          opt.programCache == "off"   ? std::filesystem::path()
          : !opt.programCache.empty() ? std::filesystem::path(opt.programCache)
          // The XDG cache where there is one, else beside the store.
          : !cs::ProgramCache::DefaultFolder(identity.folderName).empty()
              ? cs::ProgramCache::DefaultFolder(identity.folderName)
              : prefsPath.parent_path() / "programs";
      auto& renderer = cs::Renderer::Install(engine, *window,
                                             engine.application().dataRoot().Path(), programCache);
      renderer.renderScale = static_cast<float>(opt.renderScale);
      renderer.shadows = opt.shadows == "on";
      // The loop draws between game steps itself.
      renderer.drawInStep = false;
    }
    curbside::SceneRegistry::RegisterAll(engine);
    if (opt.events)
      engine.events().SetSink([](const cs::GameEvent& e) {
        std::fputs((cs::GameEvents::ToJson(e) + "\n").c_str(), stdout);
        std::fflush(stdout);
      });

    const std::string first = opt.scene.empty() ? curbside::SceneRegistry::kFirstScene : opt.scene;
    if (!engine.sceneManager().HasScene(first))
      return UsageError("no scene named '" + first + "' in this build");
    engine.sceneManager().LoadScene(first);
    engine.Step(0.0);  // frame 0 builds the first scene
    if (!engine.sceneManager().lastBuildError().empty()) {
      std::cerr << "curbside: the scene '" << first
                << "' could not be built: " << engine.sceneManager().lastBuildError() << "\n";
      exitCode = 1;
    }

    cs::FramePacer pacer;
    auto* renderer = window ? engine.GetSubsystem<cs::Renderer>() : nullptr;
    // Windowed: real time between the frames shown.
    cs::FrameTimes frameTimes;
    bool firstFrame = true;  // it includes building the scene: no frame rate
    auto addFrame = [&](double dt) {
      if (!firstFrame) frameTimes.Add(dt);
      firstFrame = false;
    };
    auto limitReached = [&] {
      return (opt.frames >= 0 && framesRun >= opt.frames) ||
             (opt.seconds >= 0 && secondsRun + 1e-9 >= opt.seconds);
    };
    // One game frame of `dt` seconds.
    auto step = [&](double dt) {
      engine.Step(dt);
      // A scene that failed to build mid-run: a window shows the error panel;
      // a headless run has nobody to read it and ends with the error.
      if (opt.headless && !engine.sceneManager().lastBuildError().empty()) {
        std::cerr << "curbside: the scene '" << engine.activeScene().name()
                  << "' could not be built: " << engine.sceneManager().lastBuildError() << "\n";
        exitCode = 1;
      }
      // Writes that a locked or failed store file held back.
      store->Flush();
      ++framesRun;
      secondsRun += dt;
      if (carTelemetry) carTelemetry->Write(engine);
    };
    // Windowed: frames come at the display's rate (vsync), or as fast as
    // the machine can (--uncapped); the game steps at a fixed 60 Hz on real
    // time whatever the rate, so the rules counted per step hold, and every
    // frame draws the poses between the last two steps.
    cs::StepClock stepClock(kGameStep);
    cs::RenderServer* poses = window ? &cs::RenderServer::Of(engine) : nullptr;
    // The pacer holds the loop at the display's rate where the swap does not
    // wait (no vsync: Xvfb, the offscreen driver); with vsync it is only a
    // backstop a little above the rate, so it never makes a frame miss one.
    const double frameCap = !window || opt.uncapped ? 0.0
                            : window->vsyncActive() ? 1.0 / (window->refreshRate() * 1.05)
                                                    : 1.0 / window->refreshRate();
    if (window)
      cs::Log::Info("display {} Hz, vsync {}, game step {} Hz", window->refreshRate(),
                    window->vsyncActive() ? "on" : "off", 1.0 / kGameStep);
    while (exitCode == 0 && !engine.application().quitRequested() && !limitReached()) {
      if (!window) {
        step(opt.fixedDt);
        continue;
      }
      pacer.WaitFor(frameCap);
      const double dt = pacer.Tick();
      addFrame(dt);
      const int due = stepClock.Advance(dt);
      for (int i = 0; i < due && !limitReached() && !engine.application().quitRequested(); ++i) {
        step(kGameStep);
        poses->EndStep();
      }
      poses->Blend(static_cast<float>(stepClock.alpha()));
      renderer->DrawFrame(engine);
      window->Swap();
    }
    if (window && frameTimes.count() > 0) {
      const double p50 = frameTimes.PercentileMs(0.50), p99 = frameTimes.PercentileMs(0.99);
      engine.events().SetSummary("frames_drawn", frameTimes.count());
      engine.events().SetSummary("frame_ms_p50", std::round(p50 * 100.0) / 100.0);
      engine.events().SetSummary("frame_ms_p99", std::round(p99 * 100.0) / 100.0);
      engine.events().SetSummary("fps_median", p50 > 0.0 ? std::round(10000.0 / p50) / 10.0 : 0.0);
      engine.events().SetSummary("draw_calls_median",
                                 static_cast<std::int64_t>(renderer->MedianDrawCalls()));
    }
    if (window && !opt.screenshot.empty()) {
      glm::ivec2 size{0};
      renderer->DrawFrame(engine);
      const auto pixels = renderer->ReadPixels(size);
      if (!cs::Screenshot::WritePng(opt.screenshot, size, pixels) && exitCode == 0) exitCode = 1;
    } else if (!opt.screenshot.empty()) {
      cs::Log::Warning("--screenshot needs the window: no picture written");
    }
    sceneAtExit = engine.activeScene().name();
    engine.events().SetSummary("frames", static_cast<std::int64_t>(framesRun));
    engine.events().SetSummary("seconds", std::round(secondsRun * 1000.0) / 1000.0);
    engine.events().SetSummary("scene", sceneAtExit);
    // Progress through the level grid: the highest unlocked level.
    engine.events().SetSummary("CurrentLevel",
                               static_cast<std::int64_t>(prefs.GetInt("CurrentLevel", 1)));
    // A mission run: its mode's records as the level screen reads them.
    if (playMission) {
      const int level = std::max(opt.level, 1);
      const std::string stars = curbside::prefkeys::MissionModeStarsKey(opt.mission, level);
      const std::string open = curbside::prefkeys::MissionModeKey(opt.mission);
      engine.events().SetSummary(stars, static_cast<std::int64_t>(prefs.GetInt(stars, 0)));
      engine.events().SetSummary(open, static_cast<std::int64_t>(prefs.GetInt(open, 0)));
    }
    engine.events().SetSummary("exit_code", static_cast<std::int64_t>(exitCode));
    std::string summary = cs::GameEvents::ToJson(engine.events().summary());
    engine.Shutdown();
    std::fputs((summary + "\n").c_str(), stdout);
  }
  return exitCode;
}
