#include "scenes/HudBuilder.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/CarControls.h"
#include "gameplay/PlayerInput.h"
#include "hud/ControlsCard.h"
#include "hud/GameOverUI.h"
#include "hud/HoldButton.h"
#include "hud/LevelCompleteUI.h"
#include "hud/MessageFade.h"
#include "hud/MissionPanel.h"
#include "hud/PortraitLayout.h"
#include "hud/RouteMap.h"
#include "hud/Speedometer.h"
#include "hud/UIManager.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "scenes/UiFactory.h"

namespace curbside {

namespace {
using P = UiFactory::Place;
constexpr glm::vec4 kShade = UiFactory::kShade;
constexpr glm::vec4 kCard = UiFactory::kCard;
constexpr glm::vec4 kGold = UiFactory::kGold;
constexpr glm::vec4 kGreen = UiFactory::kGreen;
constexpr glm::vec4 kRed = UiFactory::kRed;
constexpr glm::vec4 kClear = UiFactory::kClear;
constexpr glm::vec4 kGaugeBack = UiFactory::kGaugeBack;
// The on-screen pedals and steering buttons, see-through over the road.
constexpr glm::vec4 kGasPedal{0.16f, 0.70f, 0.34f, 0.78f};
constexpr glm::vec4 kBrakePedal{0.84f, 0.22f, 0.22f, 0.78f};
constexpr glm::vec4 kSteerButton{0.10f, 0.12f, 0.18f, 0.62f};

// Top bar: clock, fuel gauge, progress bar; the score below it on the right.
void BuildTopBar(cs::GameObject& canvas, UIManager* ui) {
  auto* top = UiFactory::Panel(canvas, "TopBar", {{0.5f, 1.0f}, {0, -8}, {900, 64}}, kShade);
  ui->raceTimerText =
      UiFactory::Label(*top, "RaceTimer", {{0.5f, 0.5f}, {0, 0}, {200, 56}}, "", 40);
  UiFactory::Label(*top, "FuelLabel", {{0.0f, 0.5f}, {12, 14}, {120, 24}}, "FUEL", 18, kGold);
  UiFactory::Picture(*top, "FuelBack", {{0.0f, 0.5f}, {12, -10}, {240, 18}}, kGaugeBack);
  ui->fuelImage =
      UiFactory::Picture(*top, "FuelGauge", {{0.0f, 0.5f}, {12, -10}, {240, 18}}, kGold);
  ui->fuelImage->fillMethod = cs::Image::FillMethod::Horizontal;
  UiFactory::Picture(*top, "ProgressBack", {{1.0f, 0.5f}, {-12, 0}, {240, 18}}, kGaugeBack);
  ui->barFillImage =
      UiFactory::Picture(*top, "ProgressFill", {{1.0f, 0.5f}, {-12, 0}, {240, 18}}, kGreen);
  ui->barFillImage->fillMethod = cs::Image::FillMethod::Horizontal;
  ui->barFillImage->SetFillAmount(0.0f);
  auto* scoreGroup =
      UiFactory::Panel(canvas, "ScoreGroup", {{1.0f, 1.0f}, {-16, -84}, {200, 48}}, kShade);
  ui->highScoreText =
      UiFactory::Label(*scoreGroup, "Score", {{0.5f, 0.5f}, {0, 0}, {190, 44}}, "0", 30, kGold);
}

// The messages, each in a place of its own below the top bar, top down: the
// boss banner, the message line (checkpoints, fuel), the motivation text.
// They fade in and out over the time their routines keep them up.
void BuildMessages(cs::GameObject& canvas, UIManager* ui) {
  auto fade = [](cs::GameObject& group, cs::Text* watched, float seconds) {
    auto* f = group.AddComponent<MessageFade>();
    f->watched = watched;
    f->showSeconds = seconds;
  };
  auto* line =
      UiFactory::Panel(canvas, "MessageLine", {{0.5f, 1.0f}, {0, -160}, {760, 56}}, kShade);
  ui->checkPointTextParent = line;
  ui->checkPointReachedText =
      UiFactory::Label(*line, "MessageText", {{0.5f, 0.5f}, {0, 0}, {740, 50}}, "", 30);
  fade(*line, ui->checkPointReachedText.Get(), 3.0f);
  line->SetActive(false);
  auto* motivation =
      UiFactory::Panel(canvas, "Motivation", {{0.5f, 1.0f}, {0, -224}, {520, 60}}, kClear);
  ui->motivationParent = motivation;
  ui->motivationMessageText = UiFactory::Label(*motivation, "MotivationText",
                                               {{0.5f, 0.5f}, {0, 0}, {520, 60}}, "", 40, kGold);
  fade(*motivation, ui->motivationMessageText.Get(), 2.0f);
  motivation->SetActive(false);
  ui->textMessages = {"Great Driving!", "Keep It Up!", "Awesome!", "Nice Line!", "Well Done!"};
  ui->StartTimer =
      UiFactory::Label(canvas, "StartTimer", {{0.5f, 0.5f}, {0, 40}, {400, 200}}, "", 150, kGold);
  auto* boss = UiFactory::Panel(canvas, "BossBanner", {{0.5f, 1.0f}, {0, -84}, {560, 68}}, kRed);
  UiFactory::Label(*boss, "BossText", {{0.5f, 0.5f}, {0, 0}, {540, 60}}, "BOSS SECTION!", 40);
  fade(*boss, nullptr, 3.0f);
  ui->bossModeObject = boss;
  boss->SetActive(false);
}

// The taxi mission's read-outs under the top bar (hidden in the level mode)
// and the mission lines of the end panels.
MissionPanel* BuildMissionPanel(cs::GameObject& canvas) {
  auto* group =
      UiFactory::Panel(canvas, "MissionPanel", {{0.5f, 1.0f}, {0, -80}, {560, 74}}, kShade);
  auto* mission = group->AddComponent<MissionPanel>();
  mission->panel = group;
  mission->jobText =
      UiFactory::Label(*group, "MissionJob", {{0.5f, 1.0f}, {0, -4}, {540, 36}}, "", 28);
  mission->meterText =
      UiFactory::Label(*group, "MissionMeter", {{0.0f, 0.0f}, {14, 4}, {360, 30}}, "", 22, kGold);
  mission->meterText->alignment = cs::Text::Alignment::MiddleLeft;
  mission->distanceText = UiFactory::Label(*group, "MissionDistance",
                                           {{1.0f, 0.0f}, {-14, 4}, {160, 30}}, "", 22, kGreen);
  mission->distanceText->alignment = cs::Text::Alignment::MiddleRight;
  group->SetActive(false);
  return mission;
}

// The end panels dressed for a mission: three star slots in the middle of
// the five, and a line under each title.
void DressEndPanelsForMission(cs::GameObject& canvas, MissionPanel& mission) {
  cs::Transform* card = canvas.transform().Find("LevelClearPanel/ClearCard");
  cs::Transform* fail = canvas.transform().Find("GameOverPanel/FailCard");
  auto title = [](cs::Transform* t, const char* name) -> cs::Text* {
    cs::Transform* found = t ? t->Find(name) : nullptr;
    return found ? found->gameObject().GetComponent<cs::Text>() : nullptr;
  };
  mission.clearTitle = title(card, "ClearTitle");
  mission.failTitle = title(fail, "FailTitle");
  if (card) {
    for (int i = 1; i <= 5; ++i)
      for (const char* kind : {"StarSlot", "Star"}) {
        cs::Transform* t = card->Find(std::string(kind) + std::to_string(i));
        if (!t) continue;
        if (i > 3) {
          t->gameObject().SetActive(false);
          continue;
        }
        if (auto* rt = t->gameObject().GetComponent<cs::RectTransform>())
          rt->SetAnchoredPosition({-100.0f + 100.0f * (i - 1), 130.0f});
      }
    mission.clearLine = UiFactory::Label(card->gameObject(), "MissionClearLine",
                                         {{0.5f, 1.0f}, {0, -78}, {600, 34}}, "", 26);
  }
  if (fail)
    mission.failLine = UiFactory::Label(fail->gameObject(), "MissionFailLine",
                                        {{0.5f, 1.0f}, {0, -124}, {600, 36}}, "", 26, kGold);
}

// The speed read-out above the pedals, clear of the car.
void BuildSpeedometer(cs::GameObject& canvas) {
  auto* group =
      UiFactory::Panel(canvas, "Speedometer", {{1.0f, 0.0f}, {-36, 244}, {180, 84}}, kShade);
  auto* meter = group->AddComponent<Speedometer>();
  meter->speedText =
      UiFactory::Label(*group, "SpeedText", {{0.0f, 1.0f}, {8, -4}, {104, 56}}, "0", 44);
  meter->speedText->alignment = cs::Text::Alignment::MiddleRight;
  UiFactory::Label(*group, "SpeedUnit", {{1.0f, 1.0f}, {-8, -20}, {60, 30}}, "KM/H", 18, kGold);
  UiFactory::Picture(*group, "SpeedBack", {{0.5f, 0.0f}, {0, 10}, {156, 10}}, kGaugeBack);
  meter->speedBar =
      UiFactory::Picture(*group, "SpeedBar", {{0.5f, 0.0f}, {0, 10}, {156, 10}}, UiFactory::kWhite);
  meter->speedBar->fillMethod = cs::Image::FillMethod::Horizontal;
  meter->speedBar->SetFillAmount(0.0f);
  for (cs::Graphic* g : group->GetComponentsInChildren<cs::Graphic>(true)) g->raycastTarget = false;
}

// The route map in the top left corner; it shows and hides with the controls.
void BuildRouteMap(cs::GameObject& canvas) {
  constexpr float kSize = 170.0f;
  auto* group =
      UiFactory::Panel(canvas, "RouteMap", {{0.0f, 1.0f}, {16, -16}, {kSize, kSize}}, kShade);
  auto* map = group->AddComponent<RouteMap>();
  map->size = glm::vec2(kSize);
  for (int i = 0; i < 48; ++i)
    map->dots.emplace_back(UiFactory::Picture(*group, "RouteDot" + std::to_string(i + 1),
                                              {{0.5f, 0.5f}, {0, 0}, {5, 5}},
                                              {1.0f, 1.0f, 1.0f, 0.75f}));
  map->endDot = UiFactory::Picture(*group, "RouteEnd", {{0.5f, 0.5f}, {0, 0}, {14, 14}}, kGreen);
  map->targetDot = UiFactory::Picture(*group, "RouteTarget", {{0.5f, 0.5f}, {0, 0}, {16, 16}},
                                      {1.0f, 0.82f, 0.1f, 1.0f});
  map->targetDot->gameObject().SetActive(false);
  map->carNose = UiFactory::Picture(*group, "RouteCarNose", {{0.5f, 0.5f}, {0, 0}, {7, 7}}, kGold);
  map->carDot = UiFactory::Picture(*group, "RouteCar", {{0.5f, 0.5f}, {0, 0}, {12, 12}}, kGold);
  for (cs::Graphic* g : group->GetComponentsInChildren<cs::Graphic>(true)) g->raycastTarget = false;
}

// A held control: a coloured panel with a caption sized to it.
HoldButton* BuildPedal(cs::GameObject& controls, const char* name, P place, const char* caption,
                       glm::vec4 color) {
  cs::GameObject* go = UiFactory::Panel(controls, name, place, color);
  UiFactory::Label(*go, std::string(name) + "Caption", {{0.5f, 0.5f}, {0, 0}, place.size}, caption,
                   static_cast<int>(std::min(place.size.x, place.size.y) * 0.24f));
  return go->AddComponent<HoldButton>();
}

// The control writes whether it is held into these flags of the level's
// controls (the HUD's `controls`), as it is pressed and let go.
void Writes(HoldButton& button, cs::Ref<UIManager> u,
            std::initializer_list<bool CarControls::*> flags) {
  std::vector<bool CarControls::*> held(flags);
  button.onPress.AddListener([u, held] {
    if (CarControls* c = u ? u->controls.Get() : nullptr)
      for (bool CarControls::*flag : held) c->*flag = true;
  });
  button.onRelease.AddListener([u, held] {
    if (CarControls* c = u ? u->controls.Get() : nullptr)
      for (bool CarControls::*flag : held) c->*flag = false;
  });
}

// The driving controls and the pause button: pedals bottom right, steering
// bottom left (shown in the "buttons" mode).
void BuildControls(cs::GameObject& canvas, UIManager* ui) {
  cs::Ref<UIManager> u = ui;
  auto* controls = UiFactory::Cover(canvas, "BtnsPanel", kClear);
  // The group is invisible and must not catch presses: a press on the road
  // drives (the "tilt" mode with the mouse or a finger).
  controls->GetComponent<cs::Image>()->raycastTarget = false;
  ui->BtnsPanel = controls;
  BuildSpeedometer(*controls);
  BuildRouteMap(*controls);
  UiFactory::Button(*controls, "PauseButton", {{1.0f, 1.0f}, {-16, -16}, {64, 64}}, "II", [u] {
    if (u) u->PauseGame();
  });
  // On the canvas, which stays active while the pause hides the controls.
  auto* input = canvas.AddComponent<PlayerInput>();
  input->ui = ui;
  ui->accelerator = BuildPedal(*controls, "AcceleratorButton",
                               {{1.0f, 0.0f}, {-36, 36}, {150, 190}}, "GAS", kGasPedal);
  // GAS held is the accelerator held, for the fuel gauge, from the press on.
  Writes(*ui->accelerator, u, {&CarControls::gasButton, &CarControls::gasHeld});
  ui->brake = BuildPedal(*controls, "BrakeButton", {{1.0f, 0.0f}, {-206, 36}, {130, 130}}, "BRAKE",
                         kBrakePedal);
  Writes(*ui->brake, u, {&CarControls::brakeButton});
  ui->steerLeft = BuildPedal(*controls, "LeftButton", {{0.0f, 0.0f}, {36, 36}, {150, 150}},
                             "\u25C0", kSteerButton);
  Writes(*ui->steerLeft, u, {&CarControls::leftButton});
  ui->steerRight = BuildPedal(*controls, "RightButton", {{0.0f, 0.0f}, {206, 36}, {150, 150}},
                              "\u25B6", kSteerButton);
  Writes(*ui->steerRight, u, {&CarControls::rightButton});
}

// Pause panel: resume, restart, main menu and the skip-level offer.
void BuildPausePanel(cs::GameObject& canvas, UIManager* ui) {
  cs::Ref<UIManager> u = ui;
  auto* pause = UiFactory::Cover(canvas, "PausePanel", kShade);
  auto* pauseCard =
      UiFactory::Panel(*pause, "PauseCard", {{0.5f, 0.5f}, {0, 0}, {460, 420}}, kCard);
  UiFactory::Label(*pauseCard, "PauseTitle", {{0.5f, 1.0f}, {0, -20}, {400, 60}}, "PAUSED", 48);
  cs::Button* resume = UiFactory::Button(
      *pauseCard, "ResumeButton", {{0.5f, 0.5f}, {0, 80}, {300, 64}}, "RESUME",
      [u] {
        if (u) u->ResumeGame();
      },
      kGreen);
  resume->focusFirst = resume->backAction = true;
  UiFactory::Button(*pauseCard, "RestartButton", {{0.5f, 0.5f}, {0, 0}, {300, 64}}, "RESTART", [u] {
    if (u) u->RestartGame();
  });
  UiFactory::Button(*pauseCard, "MenuButton", {{0.5f, 0.5f}, {0, -80}, {300, 64}}, "MAIN MENU",
                    [u] {
                      if (u) u->MainMenuButton();
                    });
  ui->pauseWatchVideoBtn = UiFactory::Button(
      *pauseCard, "SkipLevelButton", {{0.5f, 0.0f}, {0, 20}, {300, 56}}, "SKIP LEVEL (VIDEO)",
      [u] {
        if (u) u->ShowRewardedVideo(false);
      },
      kGold);
  ui->pausePanel = pause;
  pause->SetActive(false);
}

// Level-complete panel: five stars, the cash earned, the score bonus (its
// LevelCompleteUI adds the total to "TotalScore" when the panel first
// shows), Next / Replay / Home and the double-cash offer.
void BuildLevelClearPanel(cs::GameObject& canvas, UIManager* ui) {
  cs::Ref<UIManager> u = ui;
  auto* clear = UiFactory::Cover(canvas, "LevelClearPanel", kShade);
  auto* clearCard =
      UiFactory::Panel(*clear, "ClearCard", {{0.5f, 0.5f}, {0, 0}, {640, 560}}, kCard);
  UiFactory::Label(*clearCard, "ClearTitle", {{0.5f, 1.0f}, {0, -16}, {600, 64}}, "LEVEL COMPLETE",
                   48, kGold);
  // Five slots, centred; the earned stars light up in them from the left.
  const cs::Sprite slot = UiFactory::Star(canvas.engine(), "StarSlot", {0.16f, 0.19f, 0.27f, 1},
                                          {0.30f, 0.34f, 0.44f, 1});
  const cs::Sprite earned =
      UiFactory::Star(canvas.engine(), "StarEarned", kGold, {1.0f, 0.95f, 0.7f, 1});
  for (int i = 0; i < 5; ++i) {
    const P place{{0.5f, 0.5f}, {-200.0f + 100.0f * i, 130}, {84, 84}};
    UiFactory::Picture(*clearCard, "StarSlot" + std::to_string(i + 1), place, UiFactory::kWhite)
        ->sprite = slot;
    auto* star =
        UiFactory::Picture(*clearCard, "Star" + std::to_string(i + 1), place, UiFactory::kWhite);
    star->sprite = earned;
    star->gameObject().SetActive(false);
    ui->levelCompleteStars.emplace_back(&star->gameObject());
  }
  UiFactory::Label(*clearCard, "CashLabel", {{0.5f, 0.5f}, {-80, 50}, {200, 50}}, "CASH", 32);
  ui->coinsEarned = UiFactory::Label(*clearCard, "CoinsEarned", {{0.5f, 0.5f}, {80, 50}, {200, 50}},
                                     "0", 40, kGold);
  auto* bonus = clear->AddComponent<LevelCompleteUI>();
  auto bonusColumn = [&](int column, const char* caption) {
    const float x = -225.0f + 150.0f * column;
    UiFactory::Label(*clearCard, std::string(caption) + "Caption",
                     {{0.5f, 0.5f}, {x, 10}, {140, 26}}, caption, 18, kGold);
    return UiFactory::Label(*clearCard, std::string(caption) + "Bonus",
                            {{0.5f, 0.5f}, {x, -18}, {140, 34}}, "0", 28);
  };
  bonus->levelBonus_lbl = bonusColumn(0, "LEVEL");
  bonus->starCollectBonus_lbl = bonusColumn(1, "STARS");
  bonus->Drift_label = bonusColumn(2, "DRIFT");
  bonus->totalBonus_lbl = bonusColumn(3, "SCORE");
  // Home, Replay, Next from left to right, inside the card.
  UiFactory::Button(
      *clearCard, "NextButton", {{0.5f, 0.0f}, {200, 30}, {200, 64}}, "NEXT",
      [u] {
        if (u) u->NextButtonPressed();
      },
      kGreen)
      ->focusFirst = true;
  UiFactory::Button(*clearCard, "ReplayButton", {{0.5f, 0.0f}, {0, 30}, {180, 64}}, "REPLAY", [u] {
    if (u) u->RestartGame();
  });
  UiFactory::Button(*clearCard, "HomeButton", {{0.5f, 0.0f}, {-190, 30}, {160, 64}}, "HOME", [u] {
    if (u) u->MainMenuButton();
  })->backAction = true;
  ui->doubleRewardBtn = UiFactory::Button(
      *clearCard, "DoubleCashButton", {{0.5f, 0.5f}, {0, -110}, {320, 56}}, "DOUBLE CASH (VIDEO)",
      [u] {
        if (u) u->WatchVideo();
      },
      kGold);
  ui->levelClearPanel = clear;
  clear->SetActive(false);
}

// Level-failed panel with the respawn offer and its countdown.
void BuildFailedPanel(cs::GameObject& canvas, UIManager* ui) {
  cs::Ref<UIManager> u = ui;
  auto* failed = UiFactory::Cover(canvas, "GameOverPanel", kShade);
  auto* gameOver = failed->AddComponent<GameOverUI>();
  auto* failCard = UiFactory::Panel(*failed, "FailCard", {{0.5f, 0.5f}, {0, 0}, {640, 460}}, kCard);
  UiFactory::Label(*failCard, "FailTitle", {{0.5f, 1.0f}, {0, -16}, {600, 64}}, "LEVEL FAILED", 48,
                   kRed);
  // Why: "Out of fuel", "Time up" or "You hit a barrier".
  gameOver->reasonText =
      UiFactory::Label(*failCard, "FailReason", {{0.5f, 1.0f}, {0, -82}, {600, 40}}, "", 30);
  gameOver->hideBehind = {ui->checkPointTextParent, ui->motivationParent, ui->bossModeObject};
  ui->finalHighScoreText = UiFactory::Label(*failCard, "FinalHighScore",
                                            {{0.5f, 1.0f}, {0, -124}, {600, 40}}, "", 30, kGold);
  ui->finalHighScoreText->gameObject().SetActive(false);
  ui->watchVideoBtn = UiFactory::Button(
      *failCard, "RespawnButton", {{0.5f, 0.5f}, {0, 10}, {380, 72}}, "RESPAWN (VIDEO)",
      [u] {
        if (u) u->OnRespawn();
      },
      kGreen);
  // The offer's countdown, under its button: it goes with the button when
  // the offer runs out.
  cs::GameObject& respawn = ui->watchVideoBtn->gameObject();
  auto* offerCaption = UiFactory::Label(respawn, "RespawnTimerCaption",
                                        {{0.5f, 0.0f}, {-50, -48}, {260, 36}}, "OFFER ENDS IN", 24,
                                        UiFactory::kGrey + glm::vec4(0.35f, 0.35f, 0.35f, 0.0f));
  offerCaption->alignment = cs::Text::Alignment::MiddleRight;
  offerCaption->raycastTarget = false;
  ui->watchVideoTimer =
      UiFactory::Label(respawn, "RespawnTimer", {{0.5f, 0.0f}, {140, -48}, {100, 36}}, "", 28);
  ui->watchVideoTimer->alignment = cs::Text::Alignment::MiddleLeft;
  ui->watchVideoTimer->raycastTarget = false;
  ui->homeBtn = UiFactory::Button(*failCard, "HomeButton", {{0.5f, 0.0f}, {-220, 30}, {150, 64}},
                                  "HOME", [u] {
                                    if (u) u->MainMenuButton();
                                  });
  ui->replayBtn = UiFactory::Button(*failCard, "ReplayButton", {{0.5f, 0.0f}, {-50, 30}, {160, 64}},
                                    "REPLAY", [u] {
                                      if (u) u->RestartGame();
                                    });
  ui->levelOverWatchVideoBtn = UiFactory::Button(
      *failCard, "SkipLevelButton", {{0.5f, 0.0f}, {165, 30}, {250, 64}}, "SKIP (VIDEO)",
      [u] {
        if (u) u->ShowRewardedVideo(false);
      },
      kGold);
  ui->replayBtn->focusFirst = true;
  ui->homeBtn->backAction = true;
  ui->gameOverPanel = failed;
  failed->SetActive(false);
}

// The first level start's card of the controls, below the top row and over
// the countdown; it leaves the road in view.
void BuildControlsCard(cs::GameObject& canvas) {
  // On the left, below the route map: the countdown in the middle and the
  // road ahead stay in view.
  auto* card =
      UiFactory::Panel(canvas, "ControlsCard", {{0.0f, 1.0f}, {20, -200}, {470, 240}}, kCard);
  auto* controls = canvas.AddComponent<ControlsCard>();
  controls->card = card;
  controls->title = UiFactory::Label(
      *card, "ControlsCardTitle", {{0.5f, 1.0f}, {0, -10}, {440, 44}}, "HOW TO DRIVE", 30, kGold);
  controls->body =
      UiFactory::Label(*card, "ControlsCardText", {{0.5f, 1.0f}, {0, -54}, {440, 110}}, "", 20);
  cs::Ref<ControlsCard> c = controls;
  UiFactory::Button(
      *card, "ControlsCardGo", {{0.5f, 0.0f}, {0, 16}, {200, 52}}, "GOT IT",
      [c] {
        if (c) c->Skip();
      },
      kGreen);
  card->SetActive(false);
}

// The pop-up shown when the chosen car is not recommended for the level.
void BuildCarRecommendationPopup(cs::GameObject& canvas, UIManager* ui) {
  cs::Ref<UIManager> u = ui;
  auto* popup = UiFactory::Cover(canvas, "CarRecommendationPopup", kShade);
  auto* popCard = UiFactory::Panel(*popup, "PopupCard", {{0.5f, 0.5f}, {0, 0}, {620, 300}}, kCard);
  UiFactory::Label(*popCard, "PopupText", {{0.5f, 0.5f}, {0, 50}, {580, 120}},
                   "This car is not recommended for this level.", 28);
  cs::Button* continueButton = UiFactory::Button(
      *popCard, "ContinueButton", {{0.5f, 0.0f}, {0, 30}, {260, 64}}, "CONTINUE",
      [u] {
        if (u) u->ContinueBtn();
      },
      kGreen);
  continueButton->focusFirst = continueButton->backAction = true;
  ui->carRecommendationPopup = popup;
  popup->SetActive(false);
}

// The parking bays' shared fill timer (radial), hidden until a bay times.
cs::Image* BuildParkingTimer(cs::GameObject& canvas) {
  auto* timerPanel =
      UiFactory::Panel(canvas, "ParkingTimerPanel", {{0.5f, 0.3f}, {0, 0}, {120, 120}}, kShade);
  auto* timer = UiFactory::Picture(*timerPanel, "ParkingTimer", {{0.5f, 0.5f}, {0, 0}, {110, 110}},
                                   {0, 0, 1, 1});
  timer->sprite.name = "shape:circle";
  if (auto* back = timerPanel->GetComponent<cs::Image>()) back->sprite.name = "shape:circle";
  timer->fillMethod = cs::Image::FillMethod::Radial360;
  timer->SetFillAmount(0.0f);
  timer->SetEnabled(false);
  timerPanel->SetActive(false);
  return timer;
}

// Portrait places: the top bar a little narrower than the 900-unit canvas;
// the route map and the pause button (the score under it) below the bar; the
// messages below the route map, in their landscape order. In either shape all
// of them move down below a banner along the top edge.
void FitToPortrait(cs::GameObject& canvas) {
  auto* layout = canvas.AddComponent<PortraitLayout>();
  struct Move {
    const char* path;
    glm::vec2 position;
    glm::vec2 size;  // 0: as in landscape
  };
  static const Move moves[] = {
      {"TopBar", {0, -8}, {880, 64}},
      {"BtnsPanel/RouteMap", {16, -84}, {}},
      {"BtnsPanel/PauseButton", {-16, -84}, {}},
      {"ScoreGroup", {-16, -156}, {}},
      {"BossBanner", {0, -266}, {}},
      {"MissionPanel", {0, -266}, {520, 74}},
      // Wider: small text measures a little wider than at full size.
      {"MessageLine", {0, -342}, {880, 56}},
      {"MessageLine/MessageText", {0, 0}, {860, 50}},
      {"Motivation", {0, -406}, {}},
  };
  for (const Move& m : moves) {
    cs::Transform* t = canvas.transform().Find(m.path);
    auto* rt = t ? t->gameObject().GetComponent<cs::RectTransform>() : nullptr;
    if (!rt) continue;
    // Children move with their parent.
    const bool topLevel = std::string_view(m.path).find('/') == std::string_view::npos ||
                          std::string_view(m.path).starts_with("BtnsPanel/");
    layout->places.push_back({rt, rt->anchoredPosition(), rt->sizeDelta, m.position,
                              m.size == glm::vec2(0.0f) ? rt->sizeDelta : m.size, topLevel});
  }
}

// Every HUD text in the bold face.
void UseHudFont(cs::GameObject& canvas) {
  for (cs::Text* t : canvas.GetComponentsInChildren<cs::Text>(true))
    t->fontName = "DejaVuSans-Bold";
}
}  // namespace

void HudBuilder::DressForMission(const Result& hud) {
  if (!hud.ui || !hud.mission) return;
  DressEndPanelsForMission(hud.ui->gameObject(), *hud.mission);
  UseHudFont(hud.ui->gameObject());
}

HudBuilder::Result HudBuilder::Build(cs::Scene& scene) {
  cs::GameObject* canvas = UiFactory::Canvas(scene, "HUD", 10);
  auto* ui = canvas->AddComponent<UIManager>();
  BuildTopBar(*canvas, ui);
  BuildMessages(*canvas, ui);
  BuildControls(*canvas, ui);
  MissionPanel* mission = BuildMissionPanel(*canvas);
  // Before the panels, so that they cover it: a parked bay leaves the timer up.
  cs::Image* timer = BuildParkingTimer(*canvas);
  // Under the panels too: a pause covers it.
  BuildControlsCard(*canvas);
  BuildPausePanel(*canvas, ui);
  BuildLevelClearPanel(*canvas, ui);
  BuildFailedPanel(*canvas, ui);
  BuildCarRecommendationPopup(*canvas, ui);
  FitToPortrait(*canvas);
  UseHudFont(*canvas);
  return {ui, timer, mission};
}

}  // namespace curbside
