/*
 * Shows the driving keys and lets the player replace one at a time. BeginRebind notes which
 * caption is waiting and starts a key capture in the engine's input; Update polls that capture and
 * passes the key to KeyBindings::Bind, which may refuse it. The single field waitingFor_ holds the
 * whole state, so a wait is ended through EndRebind before the captions are redrawn.
 */
#include "frontend/ControlsPanel.h"

#include <string>

#include "gameplay/KeyBindings.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace curbside {

void ControlsPanel::OnEnable() {
  if (cs::Input* in = cs::Input::Of(engine())) KeyBindings::Load(prefs(), *in);
  waitingFor_ = -1;
  if (message) message->text = kHint;
  ShowKeys();
}

void ControlsPanel::ShowKeys() {
  // Without input (headless) the stored keys are read into a copy.
  cs::Input stored;
  cs::Input* in = cs::Input::Of(engine());
  if (!in) {
    KeyBindings::Load(prefs(), stored);
    in = &stored;
  }
  for (int i = 0; i < KeyBindings::kActions; ++i) {
    const cs::Input::Binding keys = in->binding(KeyBindings::ActionAt(i));
    for (int s = 0; s < cs::Input::kKeysPerAction; ++s) {
      // Flat caption position: with two keys per action, action 3 slot 1 is 7. Positions beyond
      // the list are skipped, so a panel may have fewer captions.
      const int at = i * cs::Input::kKeysPerAction + s;
      if (at >= static_cast<int>(keyCaptions.size())) continue;
      cs::Text* caption = keyCaptions[static_cast<std::size_t>(at)].Get();
      if (!caption) continue;
      caption->text =
          at == waitingFor_ ? "PRESS A KEY" : cs::Input::KeyName(keys[static_cast<std::size_t>(s)]);
    }
  }
}

// The index and slot are not checked here, so callers must pass a valid pair. Calling it during
// another wait moves the wait to the new caption, and ShowKeys gives the old one its key name
// back.
void ControlsPanel::BeginRebind(int index, int slot) {
  cs::Input* in = cs::Input::Of(engine());
  if (!in) return;
  waitingFor_ = index * cs::Input::kKeysPerAction + slot;
  in->BeginKeyCapture();
  if (message)
    message->text =
        std::string("PRESS A KEY FOR ") + KeyBindings::ActionName(index) + " (ESC: KEEP IT)";
  ShowKeys();
}

// Clears the wait even without input. It does not redraw, so callers that stay open follow it with
// ShowKeys.
void ControlsPanel::EndRebind() {
  waitingFor_ = -1;
  if (cs::Input* in = cs::Input::Of(engine())) in->EndKeyCapture();
}

void ControlsPanel::Update() {
  if (waitingFor_ < 0) return;
  cs::Input* in = cs::Input::Of(engine());
  if (!in) return;
  // Reverses the caption position: 7 gives action 3, slot 1. Both are taken out now because
  // EndRebind clears waitingFor_.
  const int index = waitingFor_ / cs::Input::kKeysPerAction;
  const int slot = waitingFor_ % cs::Input::kKeysPerAction;
  if (const auto code = in->TakeCapturedKey()) {
    const auto refused = KeyBindings::Bind(prefs(), *in, index, slot, *code);
    EndRebind();
    if (message) message->text = refused ? *refused : kHint;
    ShowKeys();
  } else if (!in->capturing()) {
    // Esc, or the capture ended elsewhere: the key stays.
    EndRebind();
    if (message) message->text = kHint;
    ShowKeys();
  }
}

void ControlsPanel::ResetKeys() {
  // Ends a pending wait first, so that the next key press is not bound on top of the restored
  // defaults.
  EndRebind();
  if (cs::Input* in = cs::Input::Of(engine())) KeyBindings::Reset(prefs(), *in);
  if (message) message->text = "THE DEFAULT KEYS ARE BACK";
  ShowKeys();
}

void ControlsPanel::Open() {
  if (settingsPanel) settingsPanel->SetActive(false);
  gameObject().SetActive(true);
}

void ControlsPanel::Close() {
  // The capture has to end here, because a hidden panel no longer gets the Update calls that would
  // finish it.
  EndRebind();
  gameObject().SetActive(false);
  if (settingsPanel) settingsPanel->SetActive(true);
}

}  // namespace curbside
