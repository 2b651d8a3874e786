#pragma once
// A plain message pop-up: title, message and one button that closes it.
// Lifetime: a copy of a template; destroys its own object when closed.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class Text;
}

namespace curbside {

class PopUp : public cs::Component {
 public:
  cs::Ref<cs::Text> title_txt, msg_txt, btn_txt;

  void InitPopUp(const std::string& title, const std::string& msg, const std::string& btnText);
  void BackBtn();
};

}  // namespace curbside
