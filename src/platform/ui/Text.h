#pragma once
// A text label. Headless it only holds what the renderer draws: the string,
// its size, colour, alignment in the element's rectangle and the font.
#include <string>

#include "platform/ui/Graphic.h"

namespace cs {

class Text : public Graphic {
 public:
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
  };

  Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

  std::string text;
  // Canvas units (reference pixels) of the line height.
  int fontSize = 14;
  Alignment alignment = Alignment::UpperLeft;
  // A TrueType font the renderer loads by name.
  std::string fontName = "DejaVuSans";

  bool ShowsNothing() const override { return text.empty() || Graphic::ShowsNothing(); }
};

}  // namespace cs
