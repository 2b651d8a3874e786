#include "frontend/EnergySystem.h"

#include "core/PrefKeys.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"

namespace curbside {

void EnergySystem::OnEnable() {
  currEnergy = prefs().GetFloat(prefkeys::kEnergy, 0.0f);
  UpdateUI();
}

void EnergySystem::Start() {
  if (!prefs().HasKey(prefkeys::kEnergy)) prefs().SetFloat(prefkeys::kEnergy, totalEnergy);
  UpdateUI();
}

void EnergySystem::UpdateUI() {
  currEnergy = prefs().GetFloat(prefkeys::kEnergy, 0.0f);
  // The image clamps to 0..1 and reads a NaN (0 / 0) as 0.
  if (filler) filler->SetFillAmount(totalEnergy > 0.0f ? currEnergy / totalEnergy : 0.0f);
}

void EnergySystem::UpdateEnergy(float value) {
  prefs().SetFloat(prefkeys::kEnergy, prefs().GetFloat(prefkeys::kEnergy, 0.0f) + value);
  UpdateUI();
}

}  // namespace curbside
