/*
 * Wraps the overlay's construction in a callback, so the widgets are made on whichever root object
 * the prefab is applied to. The callback captures nothing; each run creates its own bar and label
 * and hands them to the Loading component on that same root.
 */
#include "scenes/LoadingTemplate.h"

#include "frontend/Loading.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/UiFactory.h"

namespace curbside {

cs::Prefab LoadingTemplate::Prefab() {
  return cs::Prefab{
      kName, [](cs::GameObject& root) {
        using P = UiFactory::Place;
        auto* rt = root.AddComponent<cs::RectTransform>();
        // Anchored to both corners with no extra size, so the rect matches its parent's.
        rt->SetAnchors({0, 0}, {1, 1});
        rt->sizeDelta = {0, 0};
        // The shade takes every press while a load runs.
        root.AddComponent<cs::Image>()->color = {0.03f, 0.05f, 0.09f, 0.94f};
        auto* loading = root.AddComponent<Loading>();
        UiFactory::Label(root, "LoadingTitle", P{{0.5f, 0.0f}, {0, 150}, {600, 60}}, "LOADING", 44,
                         {1.0f, 0.80f, 0.15f, 1.0f});
        UiFactory::Picture(root, "LoadingBack", P{{0.5f, 0.0f}, {0, 100}, {800, 28}},
                           {0.18f, 0.2f, 0.26f, 1.0f});
        // Same place and size as LoadingBack and made after it, so the fill covers the track.
        auto* fill = UiFactory::Picture(root, "LoadingFiller", P{{0.5f, 0.0f}, {0, 100}, {800, 28}},
                                        {0.2f, 0.75f, 0.35f, 1.0f});
        fill->fillMethod = cs::Image::FillMethod::Horizontal;
        // Starts empty to agree with the "0 %" label.
        fill->SetFillAmount(0.0f);
        loading->LoadingFiller = fill;
        loading->LoadingPercentage = UiFactory::Label(
            root, "LoadingPercentage", P{{0.5f, 0.0f}, {0, 50}, {300, 40}}, "0 %", 30);
      }};
}

}  // namespace curbside
