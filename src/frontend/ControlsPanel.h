#pragma once
// The settings' driving keys: for each of the five driving actions its two
// keys, each a button showing the key's name. Pressing one waits for the
// next key ("PRESS A KEY", Esc cancels) and binds it unless another action
// or the menus have it, which the message line says; RESET KEYS goes back
// to the defaults. The keys live in the store (gameplay/KeyBindings) and in
// the engine's input. Also tells the player how the pad drives.
//
// Lifetime: an object of the menu scene; the panel is its own object,
// opened from the settings panel (which it hides) and closed back to it.
// Without input (a headless run) it shows the stored keys and binds none.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class GameObject;
class Text;
}  // namespace cs

namespace curbside {

class ControlsPanel : public cs::Component {
 public:
  cs::Ref<cs::GameObject> settingsPanel;
  // action * 2 + slot: the keys' captions.
  std::vector<cs::Ref<cs::Text>> keyCaptions;
  cs::Ref<cs::Text> message;

  void OnEnable() override;
  void Update() override;

  void Open();
  void Close();
  // Waits for the key of action `index`, slot 0 or 1.
  void BeginRebind(int index, int slot);
  void ResetKeys();

  // The message line shown now.
  static constexpr const char* kHint = "PICK A KEY TO CHANGE IT";

 private:
  void ShowKeys();
  void EndRebind();
  int waitingFor_ = -1;  // action * 2 + slot, or -1
};

}  // namespace curbside
