#pragma once
// The title of the game on the carousel's current page, shown under the
// pictures (the built-in pictures carry no text). Empty when the page has
// no game.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class Text;
}

namespace curbside {

class MoreGamesPager;
class PagerLoader;

class PagerCaption : public cs::Component {
 public:
  cs::Ref<MoreGamesPager> pager;
  cs::Ref<PagerLoader> loader;
  cs::Ref<cs::Text> label;
  void LateUpdate() override;
};

}  // namespace curbside
