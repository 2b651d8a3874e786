/*
 * Swaps the ground renderer's material and remembers the earlier one; lent_ stops a repeated
 * enable from saving groundLook as the old look.
 */
#include "gameplay/LevelTheme.h"

#include "platform/mesh/MeshRenderer.h"

namespace curbside {

void LevelTheme::OnEnable() {
  cs::MeshRenderer* r = ground.Get();
  if (!r || lent_) return;
  previous_ = r->material();
  r->SetMaterial(groundLook);
  lent_ = true;
}

void LevelTheme::OnDisable() {
  cs::MeshRenderer* r = ground.Get();
  if (r && lent_) r->SetMaterial(previous_);
  lent_ = false;
}

}  // namespace curbside
