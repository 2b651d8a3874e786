#pragma once
// A sticker switcher: StickersTexturesChange(i) puts design `matList[i]` on
// every sticker mesh of `stickersList`. An index outside the designs (or no
// designs at all) changes nothing (logged).
//
// Lifetime: a component of its scene.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/mesh/Material.h"

namespace cs {
class MeshRenderer;
}

namespace curbside {

class Stickers : public cs::Component {
 public:
  std::vector<cs::Ref<cs::MeshRenderer>> stickersList;
  std::vector<cs::Material> matList;

  void StickersTexturesChange(int index);
};

}  // namespace curbside
