/*
 * Builds interface elements as scene objects and draws small pictures in code. Panel, Label,
 * Picture and Button all start from Element, which places a child by its anchor, and then add
 * their own components; Button also looks up its keyboard and pad roles by its name. Star, Switch
 * and TickBox each hand Painted a function that gives the colour at a point, and Painted turns it
 * into a smooth-edged sprite. Stars alone are kept for reuse, per engine; the other pictures are
 * made anew at each call.
 */
#include "scenes/UiFactory.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "scenes/StarPaintings.h"

namespace curbside {

namespace {
// One point serves as both anchors and as pivot, so the element hangs from the matching point of
// its parent. Anchor {1, 0.5} with position {-20, 0} puts its right edge 20 units inside the
// parent's right edge, whatever its width.
cs::GameObject* Element(cs::GameObject& parent, const std::string& name, UiFactory::Place p) {
  cs::GameObject* go = parent.scene().CreateGameObject(name, &parent.transform());
  auto* rt = go->AddComponent<cs::RectTransform>();
  rt->SetAnchors(p.anchor, p.anchor);
  rt->pivot = p.anchor;
  rt->SetAnchoredPosition(p.position);
  rt->sizeDelta = p.size;
  return go;
}

// A generated picture of `w` x `h` pixels, row 0 at the top: `paint` gives
// the colour at a point in 0..1 (y down); four samples a pixel smooth edges.
template <typename Paint>
cs::Sprite Painted(const std::string& name, int w, int h, Paint paint) {
  auto pixels = std::make_shared<std::vector<std::uint8_t>>();
  pixels->reserve(static_cast<std::size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      glm::vec4 sum(0.0f);
      for (int s = 0; s < 4; ++s) {
        // The samples sit at a quarter and three quarters of the pixel each way; `s % 2` picks the
        // column and `s / 2` the row. In a 64-wide picture the first pixel is sampled at x =
        // 0.25/64 and 0.75/64.
        const glm::vec2 p{(x + 0.25f + 0.5f * (s % 2)) / w, (y + 0.25f + 0.5f * (s / 2)) / h};
        const glm::vec4 c = paint(p);
        // Colours are weighted by their alpha so that clear samples, which are black, don't darken
        // the edges.
        sum += glm::vec4(glm::vec3(c) * c.a, c.a);
      }
      // Undoes the weighting. One white sample and three clear ones sum to (1, 1, 1, 1), giving
      // pure white at alpha 0.25. A fully clear pixel is handled apart, as it would divide by
      // zero.
      const glm::vec4 c =
          sum.a > 0.0f ? glm::vec4(glm::vec3(sum) / sum.a, sum.a / 4.0f) : glm::vec4(0.0f);
      // Adding 0.5 rounds to the nearest byte instead of cutting off: 0.5 becomes 128.
      for (int i = 0; i < 4; ++i)
        pixels->push_back(static_cast<std::uint8_t>(glm::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f));
    }
  return cs::Sprite::FromWholeImage(name, w, h, std::move(pixels));
}

// Signed distance, in units of the picture, from p to a five-pointed star
// centred at c with outer radius r, first point up (y down; negative inside).
float StarDistance(glm::vec2 p, glm::vec2 c, float r) {
  constexpr float kPi = 3.14159265f;
  glm::vec2 v[10];
  for (int i = 0; i < 10; ++i) {
    // Corners come every 36 degrees, even ones at the outer radius and odd ones at 0.45 of it.
    // Corner 0 lies at -y, which is up in a picture with y down.
    const float a = kPi * i / 5.0f;
    const float len = i % 2 ? r * 0.45f : r;
    v[i] = c + glm::vec2(std::sin(a), -std::cos(a)) * len;
  }
  bool inside = false;
  float d = 1e9f;
  // `j` trails `i` and starts at the last corner, so the edge from corner 9 back to corner 0
  // closes the outline.
  for (int i = 0, j = 9; i < 10; j = i++) {
    const glm::vec2 a = v[j], b = v[i];
    // Each edge crossed by a ray from p towards +x flips `inside`. The first test must stay first:
    // it holds only when the two ends differ in y, which keeps the division from being by zero.
    if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
      inside = !inside;
    const glm::vec2 e = b - a;
    // The clamp keeps the nearest point on the edge itself rather than on the endless line through
    // it.
    const float t = glm::clamp(glm::dot(p - a, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::length(p - a - e * t));
  }
  return inside ? -d : d;
}
}  // namespace

cs::GameObject* UiFactory::Canvas(cs::Scene& scene, const std::string& name, int sortOrder) {
  cs::GameObject* go = scene.CreateGameObject(name);
  go->AddComponent<cs::RectTransform>();
  auto* canvas = go->AddComponent<cs::Canvas>();
  canvas->sortOrder = sortOrder;
  // Every screen shape from portrait to 21:9 shows the whole layout.
  canvas->scaleMode = cs::Canvas::ScaleMode::Expand;
  return go;
}

// Leaves raycastTarget at the engine's default, whereas Picture switches it off.
cs::GameObject* UiFactory::Panel(cs::GameObject& parent, const std::string& name, Place place,
                                 glm::vec4 color) {
  cs::GameObject* go = Element(parent, name, place);
  go->AddComponent<cs::Image>()->color = color;
  return go;
}

// Anchors at opposite corners with a zero sizeDelta make the rectangle follow the parent's size,
// so no Place is needed.
cs::GameObject* UiFactory::Cover(cs::GameObject& parent, const std::string& name, glm::vec4 color) {
  cs::GameObject* go = parent.scene().CreateGameObject(name, &parent.transform());
  auto* rt = go->AddComponent<cs::RectTransform>();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->sizeDelta = {0, 0};
  go->AddComponent<cs::Image>()->color = color;
  return go;
}

cs::Text* UiFactory::Label(cs::GameObject& parent, const std::string& name, Place place,
                           const std::string& text, int fontSize, glm::vec4 color) {
  auto* t = Element(parent, name, place)->AddComponent<cs::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = cs::Text::Alignment::MiddleCenter;
  // Labels are decoration: a press goes to the panel or button beneath, or
  // to the road (an empty countdown label sits in the middle of the view).
  t->raycastTarget = false;
  return t;
}

cs::Image* UiFactory::Picture(cs::GameObject& parent, const std::string& name, Place place,
                              glm::vec4 color) {
  auto* img = Element(parent, name, place)->AddComponent<cs::Image>();
  img->color = color;
  img->raycastTarget = false;  // icons, stars and gauges are decoration
  return img;
}

namespace {

// The screens' main actions and the dialogs' safe answers: No where Yes
// buys or leaves the game.
constexpr std::string_view kFirstFocus[] = {
    "PlayButton",     "LevelNextButton", "CarPlayButton",     "SteeringButtons", "PopupOk",
    "WarningOk",      "NoExit",          "TapTarget",         "SkipButton",      "BuildErrorBack",
    "AllGamesButton", "MissionMode1",    "MissionPlayButton", "VehicleContinue", "PurchaseNo",
    "PurchaseBack",   "EnergyOk",        "MessageOk",         "PrivacyAgree",    "QuitNo",
    "SettingsClose",  "CollectFreeCash", "LuckyAwardOk",      "ControlsCardGo"};
// What Esc and the pad's B press: close, leave, no.
constexpr std::string_view kBackAction[] = {
    "ExitButton",       "LevelBackButton", "CarBackButton", "PopupOk",         "WarningOk",
    "SettingsBack",     "NoExit",          "SkipButton",    "BuildErrorBack",  "BackButton",
    "MissionLevelBack", "VehicleBack",     "PurchaseNo",    "PurchaseBack",    "EnergyOk",
    "MessageOk",        "QuitNo",          "SettingsClose", "DailyBonusClose", "FreeCashClose",
    "LuckyAwardOk",     "ControlsBack",    "ControlsCardGo"};

// Touch controls whose keys are elsewhere: the HUD's pause (Esc, Start).
constexpr std::string_view kTouchOnly[] = {"PauseButton"};

// The match is exact, case included. A button renamed in a scene builder but not in the lists
// loses its role without any error.
template <std::size_t N>
bool Listed(const std::string_view (&names)[N], std::string_view name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

}  // namespace

bool UiFactory::IsFirstFocus(std::string_view buttonName) {
  return Listed(kFirstFocus, buttonName);
}

// The length test asks for something before the seven letters of the ending: `ShopPanelOk` counts,
// plain `PanelOk` does not.
bool UiFactory::IsBackAction(std::string_view buttonName) {
  return Listed(kBackAction, buttonName) ||
         (buttonName.size() > 7 && buttonName.ends_with("PanelOk"));
}

// The picture and the button share one object, and the caption is a child label of the same size,
// named after the button with `Caption` added.
cs::Button* UiFactory::Button(cs::GameObject& parent, const std::string& name, Place place,
                              const std::string& caption, std::function<void()> onClick,
                              glm::vec4 color) {
  cs::GameObject* go = Element(parent, name, place);
  go->AddComponent<cs::Image>()->color = color;
  auto* b = go->AddComponent<cs::Button>();
  b->focusFirst = IsFirstFocus(name);
  b->backAction = IsBackAction(name);
  b->focusable = !Listed(kTouchOnly, name);
  // An empty function is not added, as calling one would throw std::bad_function_call.
  if (onClick) b->onClick.AddListener(std::move(onClick));
  // The caption's font follows the button's height: 60 high gives 25.2, cut to 25.
  Label(*go, name + "Caption", {{0.5f, 0.5f}, {0, 0}, place.size}, caption,
        static_cast<int>(place.size.y * 0.42f));
  return b;
}

cs::Sprite UiFactory::Swatch(const std::string& name, glm::vec4 fill, glm::vec4 border) {
  constexpr int kSide = 16;
  constexpr int kBorder = 2;
  auto pixels = std::make_shared<std::vector<std::uint8_t>>();
  pixels->reserve(kSide * kSide * 4);
  auto byte = [](float v) {
    return static_cast<std::uint8_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Pixels 0, 1, 14 and 15 each way are border, leaving a 12 x 12 middle. The edges fall
      // between whole pixels, so no extra samples are needed.
      const bool edge = x < kBorder || y < kBorder || x >= kSide - kBorder || y >= kSide - kBorder;
      const glm::vec4 c = edge ? border : fill;
      for (int i = 0; i < 4; ++i) pixels->push_back(byte(c[i]));
    }
  return cs::Sprite::FromWholeImage(name, kSide, kSide, std::move(pixels));
}

cs::Sprite UiFactory::Star(cs::Engine& engine, const std::string& name, glm::vec4 fill,
                           glm::vec4 rim) {
  StarPaintings& painted = StarPaintings::Of(engine);
  // The name and both colours together form the key, so the same name in other colours is painted
  // separately.
  if (auto sprite = painted.Find(name, fill, rim)) return *sprite;
  cs::Sprite sprite = Painted(name, 64, 64, [&](glm::vec2 p) {
    // The centre lies below the middle because the star's top point reaches a full radius up but
    // its feet only about 0.81 of it down. It spans about 0.06 to 0.91 in height.
    const float d = StarDistance(p, {0.5f, 0.53f}, 0.47f);
    if (d > 0.0f) return glm::vec4(0.0f);
    // Distances are negative inside, so the outermost 0.045, nearly 3 of the 64 pixels, is rim.
    return d > -0.045f ? rim : fill;
  });
  painted.Keep(name, fill, rim, sprite);
  return sprite;
}

cs::Sprite UiFactory::Switch(const std::string& name, bool on, glm::vec4 track) {
  return Painted(name, 96, 48, [&](glm::vec2 p) {
    const glm::vec2 q{p.x * 2.0f, p.y};  // square units: the pill is 2 x 1
    const float r = 0.46f;
    // The nearest point on the pill's middle line, which runs from 0.5 to 1.5; all points within
    // `r` of that line form the straight sides and the round ends.
    const glm::vec2 nearest{glm::clamp(q.x, 0.5f, 1.5f), 0.5f};
    if (glm::length(q - nearest) > r) return glm::vec4(0.0f);
    const glm::vec2 knob{on ? 1.5f : 0.5f, 0.5f};
    // The knob is 0.07 smaller in radius than the pill's ends, so a ring of track shows around it.
    if (glm::length(q - knob) < r - 0.07f) return glm::vec4(1.0f);
    return track;
  });
}

cs::Sprite UiFactory::TickBox(const std::string& name, bool on, glm::vec4 fill) {
  return Painted(name, 48, 48, [&](glm::vec2 p) {
    // Distance to the nearest side: the outer 0.02 stays clear and the frame runs from there to
    // 0.12. The order of the tests matters, as each one assumes that the earlier ones failed.
    const float edge = std::min(std::min(p.x, p.y), std::min(1.0f - p.x, 1.0f - p.y));
    if (edge < 0.02f) return glm::vec4(0.0f);
    if (edge < 0.12f) return glm::vec4(1.0f);
    // An unticked box has a fixed dark middle; `fill` is used only when `on`.
    if (!on) return glm::vec4(0.08f, 0.09f, 0.12f, 1.0f);
    // The tick: two strokes, (0.25, 0.52) to (0.43, 0.70) to (0.76, 0.32), y down.
    auto stroke = [&](glm::vec2 a, glm::vec2 b) {
      const glm::vec2 e = b - a;
      const float t = glm::clamp(glm::dot(p - a, e) / glm::dot(e, e), 0.0f, 1.0f);
      return glm::length(p - a - e * t);
    };
    // Taking the smaller distance joins the strokes at their shared corner. The limit of 0.075 is
    // half the width, so each stroke is 0.15 wide, about 7 of the 48 pixels, with round ends.
    const float d =
        std::min(stroke({0.25f, 0.52f}, {0.43f, 0.70f}), stroke({0.43f, 0.70f}, {0.76f, 0.32f}));
    return d < 0.075f ? glm::vec4(1.0f) : fill;
  });
}

}  // namespace curbside
