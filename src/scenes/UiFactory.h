#pragma once
// Builds UI elements on the reference resolution (1280 x 720): panels,
// labels, images and buttons with their rect layout. Used by the scene
// builders; every element is a child object of `parent`.
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace cs {
struct Sprite;
class Button;
class Engine;
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace cs

namespace curbside {

class UiFactory {
 public:
  // The interface's palette, shared by the HUD and the menus.
  static constexpr glm::vec4 kCard{0.08f, 0.10f, 0.16f, 1.0f};
  static constexpr glm::vec4 kGold{1.0f, 0.80f, 0.15f, 1.0f};
  static constexpr glm::vec4 kGreen{0.20f, 0.75f, 0.35f, 1.0f};
  static constexpr glm::vec4 kRed{0.85f, 0.25f, 0.25f, 1.0f};
  static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 kGrey{0.35f, 0.38f, 0.45f, 1.0f};
  // Every two-button question of the game looks the same: the confirming
  // answer (YES, AGREE) on the right in green, the declining one (NO, the
  // policy page) on the left in grey.
  static constexpr glm::vec4 kAnswerYes = kGreen;
  static constexpr glm::vec4 kAnswerNo = kGrey;
  static constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};
  // The see-through backing of bars and pop-ups.
  static constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.6f};
  // The empty part of a gauge.
  static constexpr glm::vec4 kGaugeBack{0.2f, 0.2f, 0.2f, 1.0f};

  struct Place {
    glm::vec2 anchor{0.5f};    // 0..1 of the parent, also the pivot
    glm::vec2 position{0.0f};  // reference pixels from the anchor
    glm::vec2 size{100.0f};
  };

  static cs::GameObject* Canvas(cs::Scene& scene, const std::string& name, int sortOrder = 0);
  static cs::GameObject* Panel(cs::GameObject& parent, const std::string& name, Place place,
                               glm::vec4 color);
  // A panel that fills its parent.
  static cs::GameObject* Cover(cs::GameObject& parent, const std::string& name, glm::vec4 color);
  // Labels and pictures are decoration: they catch no pointer presses.
  static cs::Text* Label(cs::GameObject& parent, const std::string& name, Place place,
                         const std::string& text, int fontSize, glm::vec4 color = {1, 1, 1, 1});
  static cs::Image* Picture(cs::GameObject& parent, const std::string& name, Place place,
                            glm::vec4 color);
  static cs::Button* Button(cs::GameObject& parent, const std::string& name, Place place,
                            const std::string& caption, std::function<void()> onClick,
                            glm::vec4 color = {0.13f, 0.55f, 0.95f, 1.0f});
  // The keyboard's and the pad's roles of the game's buttons, by name
  // (cs::UiFocus), which Button sets as it makes one: the main actions and
  // safe answers are focused first when their screen appears, and Esc and
  // the pad's B press the back controls.
  static bool IsFirstFocus(std::string_view buttonName);
  static bool IsBackAction(std::string_view buttonName);
  // A generated 16 x 16 picture: `fill` inside a 2-pixel `border` (switch
  // and tick-box looks, which need no picture files).
  static cs::Sprite Swatch(const std::string& name, glm::vec4 fill, glm::vec4 border);
  // A five-pointed star, point up, smooth-edged, on a clear ground: `fill`
  // inside a rim of `rim` (a slot for a star not earned is a dim one).
  // Painted once per engine for each look (StarPaintings).
  static cs::Sprite Star(cs::Engine& engine, const std::string& name, glm::vec4 fill,
                         glm::vec4 rim);
  // A switch of 2:1: a pill in `track` with its white knob right when `on`.
  static cs::Sprite Switch(const std::string& name, bool on, glm::vec4 track);
  // A square tick box: a white frame, filled with `fill` and ticked when `on`.
  static cs::Sprite TickBox(const std::string& name, bool on, glm::vec4 fill);
};

}  // namespace curbside
