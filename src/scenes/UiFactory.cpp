#include "scenes/UiFactory.h"

#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace curbside {

namespace {
cs::GameObject* Element(cs::GameObject& parent, const std::string& name, UiFactory::Place p) {
  cs::GameObject* go = parent.scene().CreateGameObject(name, &parent.transform());
  auto* rt = go->AddComponent<cs::RectTransform>();
  rt->SetAnchors(p.anchor, p.anchor);
  rt->pivot = p.anchor;
  rt->SetAnchoredPosition(p.position);
  rt->sizeDelta = p.size;
  return go;
}
}  // namespace

cs::GameObject* UiFactory::Canvas(cs::Scene& scene, const std::string& name, int sortOrder) {
  cs::GameObject* go = scene.CreateGameObject(name);
  go->AddComponent<cs::RectTransform>();
  go->AddComponent<cs::Canvas>()->sortOrder = sortOrder;
  return go;
}

cs::GameObject* UiFactory::Panel(cs::GameObject& parent, const std::string& name, Place place,
                                 glm::vec4 color) {
  cs::GameObject* go = Element(parent, name, place);
  go->AddComponent<cs::Image>()->color = color;
  return go;
}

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

cs::Button* UiFactory::Button(cs::GameObject& parent, const std::string& name, Place place,
                              const std::string& caption, std::function<void()> onClick,
                              glm::vec4 color) {
  cs::GameObject* go = Element(parent, name, place);
  go->AddComponent<cs::Image>()->color = color;
  auto* b = go->AddComponent<cs::Button>();
  if (onClick) b->onClick.AddListener(std::move(onClick));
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
      const bool edge = x < kBorder || y < kBorder || x >= kSide - kBorder || y >= kSide - kBorder;
      const glm::vec4 c = edge ? border : fill;
      for (int i = 0; i < 4; ++i) pixels->push_back(byte(c[i]));
    }
  return cs::Sprite::FromWholeImage(name, kSide, kSide, std::move(pixels));
}

}  // namespace curbside
