#pragma once
// The root of a screen-space UI: elements laid out on a reference resolution
// and drawn over the 3D view, scaled to the real screen like a canvas scaler.
//
// Units: "canvas units" are reference pixels; a root canvas spans
// size() = screen size / scaleFactor() of them, origin at its lower-left
// corner, y up. Screen positions are pixels with the origin at the lower-left
// corner of the screen, y up (the input layer flips window coordinates).
//
// A canvas inside another canvas lays out like any element (through its own
// RectTransform) and takes the root's scale; with overrideSorting it draws and
// hit-tests at its own sortOrder instead of its root's. Canvases are members
// of the engine's UiServer while active and enabled.
#include <glm/glm.hpp>

#include "platform/engine/Registered.h"
#include "platform/ui/Rect.h"

namespace cs {

class Canvas : public Registered<Canvas> {
 public:
  enum class ScaleMode {
    ConstantPixelSize,    // scaleFactor = constantScaleFactor
    ScaleWithScreenSize,  // fits referenceResolution, see matchWidthOrHeight
    // The whole reference resolution fits the screen: the smaller of the
    // width and height fits, so the canvas grows along the other axis (a
    // portrait screen gets a tall canvas, a 21:9 screen a wide one) and
    // elements anchored to the edges stay on screen.
    Expand,
  };

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  // 0 fits the width, 1 the height; between them a blend in log2 space, so
  // 0.5 is the geometric mean of the two fits.
  float matchWidthOrHeight = 0.5f;
  float constantScaleFactor = 1.0f;
  // Reference pixels per world unit, for Image::SetNativeSize.
  float referencePixelsPerUnit = 100.0f;
  // Higher draws on top and takes pointer hits first.
  int sortOrder = 0;
  bool overrideSorting = false;

  // Pixels of the screen the canvas draws to: the engine's
  // (UiServer::screenSize, which the window's owner sets).
  glm::vec2 screenSize() const;

  // The canvas at the top of this one's chain (this one when it is a root).
  Canvas* rootCanvas() const;
  bool isRootCanvas() const;
  // Screen pixels per canvas unit; always the root canvas's.
  float scaleFactor() const;
  // The root canvas's extent in canvas units.
  glm::vec2 size() const;
  // The sort order that decides draw and hit order for elements under it.
  int effectiveSortOrder() const;
  // Canvas units to screen pixels and back (root canvas space).
  glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const { return canvasPoint * scaleFactor(); }
  glm::vec2 ScreenToCanvas(glm::vec2 screenPoint) const;

  // The UiServer's orders depend on where canvases are.
  void OnTransformParentChanged() override;

 protected:
  void JoinRegistries() override;
  void LeaveRegistries() override;
};

}  // namespace cs
