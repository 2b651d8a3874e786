/*
 * Fills whichever of the three texts are set; closing destroys the whole object, so each copy is
 * shown once.
 */
#include "frontend/PopUp.h"

#include "platform/ui/Text.h"

namespace curbside {

void PopUp::InitPopUp(const std::string& title, const std::string& msg,
                      const std::string& btnText) {
  if (title_txt) title_txt->text = title;
  if (msg_txt) msg_txt->text = msg;
  if (btn_txt) btn_txt->text = btnText;
}

void PopUp::BackBtn() {
  Destroy(&gameObject());
}

}  // namespace curbside
