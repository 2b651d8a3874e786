/*
 * Builds the error panel from UI factory parts: a full cover, a centred card on it, and the title,
 * message and button on the card. The error text is shown as it was passed in. Pressing the button
 * loads the main menu scene.
 */
#include "scenes/BuildErrorScene.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/MainMenuScene.h"
#include "scenes/UiFactory.h"

namespace curbside {

void BuildErrorScene::Build(cs::Scene& scene, const std::string& error) {
  using P = UiFactory::Place;
  cs::GameObject* canvas = UiFactory::Canvas(scene, "BuildErrorCanvas", 100);
  cs::GameObject* root = UiFactory::Cover(*canvas, "BuildError", {0.05f, 0.08f, 0.14f, 1.0f});
  cs::GameObject* card = UiFactory::Panel(*root, "BuildErrorCard",
                                          P{{0.5f, 0.5f}, {0, 0}, {1080, 520}}, UiFactory::kCard);
  UiFactory::Label(*card, "BuildErrorTitle", P{{0.5f, 1.0f}, {0, -40}, {1000, 70}}, kTitle, 44,
                   UiFactory::kGold)
      ->alignment = cs::Text::Alignment::MiddleCenter;
  cs::Text* message =
      UiFactory::Label(*card, "BuildErrorMessage", P{{0.5f, 0.5f}, {0, 20}, {980, 260}}, error, 26);
  message->alignment = cs::Text::Alignment::MiddleCenter;
  // The press comes after Build has returned, so the callback copies this pointer and holds no
  // reference to the function's parameters.
  cs::Engine* engine = &scene.engine();
  UiFactory::Button(*card, "BuildErrorBack", P{{0.5f, 0.0f}, {0, 50}, {360, 80}}, kBackCaption,
                    [engine] { engine->sceneManager().LoadScene(MainMenuScene::kName); });
}

}  // namespace curbside
