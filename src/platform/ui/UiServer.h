#pragma once
// The engine's UI state: the screen size every canvas lays out on, and the
// list of the graphics to draw and hit-test, which the elements keep up
// themselves instead of anyone walking the canvas trees each frame.
//
// A Graphic (Image, Text) joins while it is active and enabled, and leaves
// when it stops; so do canvases and buttons (a button's tint goes with the
// graphic it targets). A move in the hierarchy (Transform::SetParent) tells
// the moved elements, and the server notices changed canvas sort fields and
// button targets by itself. Each of these bumps a change stamp; the orders below are worked out
// again, from the members' parent chains, only when the stamp moved since the
// last look. What a graphic shows (colour, text, sprite, rectangle) is read
// from it when drawn.
//
// The orders are those of the canvas trees:
//   drawList()  canvases by sort order (nested canvases with overrideSorting
//               at their own order, ties in creation order), within one its
//               graphics in hierarchy order: depth first, an object's
//               components before its children, later siblings on top.
//   hitList()   topmost first: the highest sort order of the nearest canvas,
//               then the root canvas made later, then later in hierarchy
//               order; graphics of one object in component order.
//
// An engine subsystem with no frame hooks: Of() adds one on first use.
// Headless; the UI renderer draws from drawList().
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/EngineSubsystem.h"
#include "platform/engine/Ref.h"

namespace cs {

class Button;
class Canvas;
class Engine;
class Graphic;
class Image;
class Text;

class UiServer : public EngineSubsystem {
 public:
  explicit UiServer(Engine& engine) : engine_(engine) {}
  UiServer(const UiServer&) = delete;
  UiServer& operator=(const UiServer&) = delete;

  // The engine's server, added on first use.
  static UiServer& Of(Engine& engine);
  // The engine's server, or null while it has none.
  static UiServer* Find(Engine& engine);

  // Pixels of the screen the canvases draw to. The window's owner sets it
  // when it opens and on every resize (the input layer, the screenshot
  // tool); headless runs keep 1280x720. Sizes without area are ignored.
  glm::vec2 screenSize() const { return screenSize_; }
  void SetScreenSize(glm::vec2 pixels);

  struct DrawItem {
    Graphic* graphic;
    const Image* image;  // the graphic as an image, or null
    const Text* text;    // the graphic as a text, or null
    const Canvas* root;  // the canvas it is drawn with (sort order, scale)
    const Button* tint;  // the button whose state tints it, or null
  };
  struct HitItem {
    Graphic* graphic;
    const Canvas* root;  // the root canvas it is hit under
  };
  // In draw order (see above); valid until the next change of the members.
  // A member under no canvas, or under a root canvas that is disabled, is in
  // neither list.
  const std::vector<DrawItem>& drawList();
  // Topmost first (see above).
  const std::vector<HitItem>& hitList();

  // Bumped by every change that can move a member in the orders.
  std::uint64_t changeStamp() const { return changeStamp_; }
  // How many times the orders were worked out: once per look after a change.
  int rebuilds() const { return rebuilds_; }
  // Active and enabled graphics.
  std::size_t graphicCount() const { return graphics_.size(); }

  // Called by the members (Graphic, Canvas, Button).
  void Join(Graphic& graphic);
  void Leave(Graphic& graphic);
  void Join(Button& button);
  void Leave(Button& button);
  void NoteHierarchyChanged() { ++changeStamp_; }

 private:
  void Refresh();
  // Whether a field that places members changed since the last rebuild:
  // a canvas's sort fields, a button's target.
  bool FieldsChanged() const;
  void Rebuild();

  Engine& engine_;
  glm::vec2 screenSize_{1280.0f, 720.0f};
  // Members, unordered: a graphic keeps its slot (Graphic::serverSlot_), so
  // joining and leaving cost the same however many there are.
  std::vector<Graphic*> graphics_;
  std::vector<Button*> buttons_;
  std::uint64_t changeStamp_ = 1;
  std::uint64_t builtStamp_ = 0;
  int rebuilds_ = 0;
  std::vector<DrawItem> drawList_;
  std::vector<HitItem> hitList_;
  // The canvases the orders were worked out with, and their sort fields
  // then: a later difference is a change.
  struct CanvasSeen {
    Ref<Canvas> canvas;
    int sortOrder;
    bool overrideSorting;
  };
  std::vector<CanvasSeen> canvasesSeen_;
  struct ButtonSeen {
    const Button* button;  // a member while nothing left since
    const Graphic* target;
  };
  std::vector<ButtonSeen> buttonsSeen_;
};

}  // namespace cs
