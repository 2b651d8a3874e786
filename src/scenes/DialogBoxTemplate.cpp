/*
 * Describes a modal prompt as a tree of UI parts and hands it to the ad manager as a template.
 * Prefab() returns only a name and a building function; the parts come into being when that
 * function runs on a root object. The function stores each text, picture and button in the
 * DialogBox it adds to that root, so the component reaches them through its fields. AttachTo gives
 * a manager this template together with the canvas for its copies.
 */
#include "scenes/DialogBoxTemplate.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/UiFactory.h"
#include "services/AdsManager.h"
#include "services/DialogBox.h"

namespace curbside {

cs::Prefab DialogBoxTemplate::Prefab() {
  return cs::Prefab{
      kName, [](cs::GameObject& root) {
        using P = UiFactory::Place;
        auto* rt = root.AddComponent<cs::RectTransform>();
        // Anchors at opposite corners with no extra size stretch the root over its whole parent,
        // so the shade fits any screen size.
        rt->SetAnchors({0, 0}, {1, 1});
        rt->sizeDelta = {0, 0};
        // The shade takes every press behind the dialog.
        root.AddComponent<cs::Image>()->color = {0.0f, 0.0f, 0.0f, 0.65f};
        // The palette's card colour, opaque: nothing behind shows through.
        glm::vec4 cardColor = UiFactory::kCard;
        // Changes a local copy; the shared palette colour keeps its own alpha.
        cardColor.a = 1.0f;
        cs::GameObject* card =
            UiFactory::Panel(root, "Card", P{{0.5f, 0.5f}, {0, 0}, {820, 440}}, cardColor);
        auto* dialog = root.AddComponent<DialogBox>();
        // Texts sit 90 right of the card's centre to clear the picture: 600 wide, they start at 90
        // - 300 = -210, just where the picture ends (-290 + 80).
        dialog->headingText = UiFactory::Label(
            *card, "Heading", P{{0.5f, 0.5f}, {90, 150}, {600, 60}}, "", 40, UiFactory::kGold);
        // The renderer wraps a label at its width.
        dialog->instructionText =
            UiFactory::Label(*card, "Instruction", P{{0.5f, 0.5f}, {90, 30}, {600, 150}}, "", 28);
        dialog->displayImage = UiFactory::Picture(
            *card, "DisplayImage", P{{0.5f, 0.5f}, {-290, 40}, {160, 160}}, {1, 1, 1, 1});
        dialog->bottomLineText =
            UiFactory::Label(*card, "BottomLine", P{{0.5f, 0.5f}, {0, -196}, {760, 30}}, "", 20,
                             {0.75f, 0.78f, 0.85f, 1.0f});
        dialog->positiveButton =
            UiFactory::Button(*card, "PositiveButton", P{{0.5f, 0.5f}, {250, -130}, {240, 76}},
                              "Yes", nullptr, UiFactory::kAnswerYes);
        dialog->negativeButton =
            UiFactory::Button(*card, "NegativeButton", P{{0.5f, 0.5f}, {-10, -130}, {240, 76}},
                              "No", nullptr, UiFactory::kAnswerNo);
      }};
}

void DialogBoxTemplate::AttachTo(AdsManager& ads) {
  ads.DialogBox = Prefab();
  cs::GameObject& owner = ads.gameObject();
  cs::GameObject* canvas = owner.scene().CreateGameObject("AdsCanvas", &owner.transform());
  canvas->AddComponent<cs::RectTransform>();
  canvas->AddComponent<cs::Canvas>()->sortOrder = kCanvasSortOrder;
  ads.CanvasObj = canvas;
}

}  // namespace curbside
