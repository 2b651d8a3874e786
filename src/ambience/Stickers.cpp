/*
 * Checks the design index once, then gives that material to the sticker meshes that still exist.
 */
#include "ambience/Stickers.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/mesh/MeshRenderer.h"

namespace curbside {

void Stickers::StickersTexturesChange(int index) {
  // With no designs the size is 0, so every index is refused here.
  if (index < 0 || index >= static_cast<int>(matList.size())) {
    cs::Log::Warning("stickers {}: no design {} among {}", gameObject().name, index,
                     matList.size());
    return;
  }
  for (auto& sticker : stickersList)
    if (sticker) sticker->SetMaterial(matList[index]);
}

}  // namespace curbside
