/*
 * Fills in, times and closes one prompt. A SetPopUpDetails overload names the object and lays out
 * its widgets; Start looks that name up among the scripted answers and the button callbacks branch
 * on it, so the name must be set before Start runs. The callbacks and the auto-destroy timer all
 * end in Close, where closed_ lets only the first of them take effect.
 */
#include "services/DialogBox.h"

#include "core/PrefKeys.h"
#include "core/RemoteAddresses.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/DialogAnswers.h"

namespace curbside {

namespace {

cs::RectTransform* RectOf(cs::Component* c) {
  return c ? c->gameObject().GetComponent<cs::RectTransform>() : nullptr;
}

// Changes x alone and keeps the height the template gave; a missing widget or one without a
// RectTransform is skipped.
void MoveX(cs::Component* c, float x) {
  if (auto* rt = RectOf(c)) rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
}

void SetButtonLabel(cs::Button* b, const std::string& text) {
  if (!b) return;
  if (auto* label = b->gameObject().GetComponentInChildren<cs::Text>(true)) label->text = text;
}

void Hide(cs::Component* c) {
  if (c) c->gameObject().SetActive(false);
}

}  // namespace

void DialogBox::SetName(const std::string& popUpName, const std::string& heading) {
  gameObject().name = popUpName;
  if (headingText) headingText->text = heading;
  // The keyboard's and the pad's first focus is the safe answer: No where
  // Yes leaves the game for the store page, else Yes; Esc and B answer No
  // (or press the one button a dialog has).
  cs::Button* yes = positiveButton.Get();
  cs::Button* no = negativeButton.Get();
  const bool yesLeaves = popUpName == kRateUs;
  // Both flags are cleared on both buttons before they are handed out, so values left by the
  // template or an earlier call cannot leave two buttons claiming the focus.
  if (yes) yes->focusFirst = yes->backAction = false;
  if (no) no->focusFirst = no->backAction = false;
  if (no && yesLeaves) no->focusFirst = true;
  if (yes && !yesLeaves) yes->focusFirst = true;
  if (no) no->backAction = true;
}

void DialogBox::ApplyImage(const cs::Sprite* image) {
  // A null pointer and a sprite that tests false both count as no picture. The layout without a
  // picture is not undone by a later call with one: the image stays hidden and the labels stay
  // centred.
  if (image && *image && displayImage) {
    displayImage->overrideSprite = *image;
    displayImage->SetNativeSize();
    return;
  }
  Hide(displayImage.Get());
  MoveX(instructionText.Get(), 0.0f);
  MoveX(headingText.Get(), 0.0f);
  MoveX(positiveButton.Get(), 150.0f);
  MoveX(negativeButton.Get(), -150.0f);
}

void DialogBox::SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                                const std::string& positiveButtonText,
                                const std::string& negativeButtonText,
                                const std::string& instruction, const cs::Sprite* image,
                                const std::string& bottomLine) {
  SetName(popUpName, heading);
  ApplyImage(image);
  if (instructionText) instructionText->text = instruction;
  // The template's flag decides, not the argument: without hasBottomLine the bottomLine text is
  // dropped even when it is not empty.
  if (hasBottomLine) {
    if (bottomLineText) bottomLineText->text = bottomLine;
  } else {
    Hide(bottomLineText.Get());
  }
  SetButtonLabel(positiveButton.Get(), positiveButtonText);
  SetButtonLabel(negativeButton.Get(), negativeButtonText);
}

void DialogBox::SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                                const std::string& positiveButtonText,
                                const std::string& instruction, const cs::Sprite* image) {
  SetName(popUpName, heading);
  if (instructionText) instructionText->text = instruction;
  ApplyImage(image);
  Hide(negativeButton.Get());
  // Must come after SetName, which takes this flag from Yes and gives it to No, the button hidden
  // here.
  if (positiveButton) positiveButton->backAction = true;  // the one answer
  // Must come after ApplyImage, which puts the button at x = 150 when there is no picture; the
  // single button belongs in the middle.
  MoveX(positiveButton.Get(), 0.0f);
  SetButtonLabel(positiveButton.Get(), positiveButtonText);
}

void DialogBox::SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                                const std::string& positiveButtonText, const cs::Sprite* image) {
  SetName(popUpName, heading);
  ApplyImage(image);
  Hide(instructionText.Get());
  Hide(negativeButton.Get());
  if (positiveButton) positiveButton->backAction = true;  // the one answer
  // As in the overload above, this overrides the x = 150 that ApplyImage may have set.
  MoveX(positiveButton.Get(), 0.0f);
  SetButtonLabel(positiveButton.Get(), positiveButtonText);
}

// The buttons are routed as soon as the copy is made (Awake runs after the
// template's builder), so a press in the frame that opened the dialog counts.
void DialogBox::Awake() {
  // The listeners hold a Ref instead of a bare pointer, so a press that arrives once the dialog is
  // gone is ignored.
  cs::Ref<DialogBox> self = this;
  if (positiveButton)
    positiveButton->onClick.AddListener([self] {
      if (self) self->PositiveButtonCallBack();
    });
  if (negativeButton)
    negativeButton->onClick.AddListener([self] {
      if (self) self->NegativeButtonCallBack();
    });
}

void DialogBox::Start() {
  // Both routines may run on one dialog. At normal game speed the scripted answer, after 0.5 s,
  // comes before the 2 s timer; a paused game holds back only the timer, which counts game time.
  if (autoDestroy) StartCoroutine(DestroyLater());
  const auto& answers = DialogAnswers::Of(engine()).table;
  if (auto it = answers.find(gameObject().name); it != answers.end())
    StartCoroutine(AnswerLater(it->second));
}

cs::Routine DialogBox::AnswerLater(bool positive) {
  co_await cs::WaitForSecondsRealtime{static_cast<float>(DialogAnswers::kDelaySeconds)};
  // The button is looked up after the wait, so one that has gone by then is skipped and the dialog
  // stays open.
  cs::Button* b = positive ? positiveButton.Get() : negativeButton.Get();
  if (b) b->Press();
}

cs::Routine DialogBox::DestroyLater() {
  co_await cs::WaitForSeconds{kAutoDestroyDelay};
  Close();
}

void DialogBox::PositiveButtonCallBack() {
  // Once Close has run a further press does nothing, so consent is not reported twice and the
  // store page is not opened again.
  if (closed_) return;
  // Recorded before Close, which sends it with the event; a dialog closed by its timer reports
  // "none".
  pressed_ = "positive";
  const std::string& name = gameObject().name;
  AdsManager* ads = AdsManager::Instance(engine()).Get();
  if (name == kRateUs) {
    application().OpenURL(std::string(remote::kAppDetailsPrefix) + application().identifier());
    // Stored as the text "true", so a reader has to fetch it as a string.
    prefs().SetString(prefkeys::kRateUsClicked, "true");
  } else if (name == kAge) {
    if (ads) ads->SetConsent(false);
  } else if (name == kConsent) {
    if (ads) ads->SetConsent(true);
  } else if (name == kIpPermission) {
    if (ads) ads->IPPermissionResult(true);
  }
  Close();
}

void DialogBox::NegativeButtonCallBack() {
  if (closed_) return;
  pressed_ = "negative";
  // The rating dialog has no branch here: No only closes it and leaves the rate-us preference
  // unset.
  const std::string& name = gameObject().name;
  AdsManager* ads = AdsManager::Instance(engine()).Get();
  if (name == kAge) {
    // The consent prompt is asked for while this dialog still exists; Close follows.
    if (ads) ads->ShowConsentPopup();
  } else if (name == kConsent) {
    if (ads) ads->SetConsent(false);
  } else if (name == kIpPermission) {
    if (ads) ads->IPPermissionResult(false);
  }
  Close();
}

void DialogBox::Close() {
  if (closed_) return;
  // Set before the event goes out, so a listener that leads back into Close or a button callback
  // finds the dialog already closed. The event in turn precedes Destroy, while the object's name
  // can still be read.
  closed_ = true;
  Emit("dialog_closed", {{"name", gameObject().name}, {"button", pressed_}});
  Destroy(&gameObject());
}

}  // namespace curbside
