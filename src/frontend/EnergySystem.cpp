/*
 * Keeps the energy amount in the player preferences and redraws the bar from there, so currEnergy
 * is only a copy of the last read and changing it alone stores nothing.
 */
#include "frontend/EnergySystem.h"

#include "core/PrefKeys.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"

namespace curbside {

void EnergySystem::OnEnable() {
  currEnergy = cs::PlayerPrefs::GetFloat(prefkeys::kEnergy, 0.0f);
  UpdateUI();
}

void EnergySystem::Start() {
  // Without a stored value the bar starts full; an existing value, even 0, is kept.
  if (!cs::PlayerPrefs::HasKey(prefkeys::kEnergy))
    cs::PlayerPrefs::SetFloat(prefkeys::kEnergy, totalEnergy);
  UpdateUI();
}

void EnergySystem::UpdateUI() {
  currEnergy = cs::PlayerPrefs::GetFloat(prefkeys::kEnergy, 0.0f);
  // The image clamps to 0..1 and reads a NaN (0 / 0) as 0.
  if (filler) filler->SetFillAmount(totalEnergy > 0.0f ? currEnergy / totalEnergy : 0.0f);
}

void EnergySystem::UpdateEnergy(float value) {
  cs::PlayerPrefs::SetFloat(prefkeys::kEnergy,
                            cs::PlayerPrefs::GetFloat(prefkeys::kEnergy, 0.0f) + value);
  UpdateUI();
}

}  // namespace curbside
