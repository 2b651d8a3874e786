#include "scenes/UiFactory.h"

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"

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
  return t;
}

cs::Image* UiFactory::Picture(cs::GameObject& parent, const std::string& name, Place place,
                              glm::vec4 color) {
  auto* img = Element(parent, name, place)->AddComponent<cs::Image>();
  img->color = color;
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

}  // namespace curbside
