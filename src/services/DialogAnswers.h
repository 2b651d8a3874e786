#pragma once
// Scripted answers for the ad manager's prompts in runs without a player
// (--answer AgePopUp=no,Consent=yes): a dialog whose name has an answer
// presses that button by itself, half a second of real time after it
// starts, through the button as a player would. Owned by the engine (a
// subsystem without frame hooks, made on first use), so each engine has its
// own; the executable sets it before the first frame; empty (the default)
// scripts nothing.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/EngineSubsystem.h"

namespace cs {
class Engine;
}

namespace curbside {

class DialogAnswers final : public cs::EngineSubsystem {
 public:
  // Dialog name -> true for the positive ("Yes") button.
  using Table = std::map<std::string, bool>;
  static constexpr double kDelaySeconds = 0.5;

  Table table;

  // The engine's answers, made on first use.
  static DialogAnswers& Of(cs::Engine& engine);
  // "Name=yes,Other=no"; names are the ad manager's dialog names, exactly
  // (AgePopUp, Consent, IPPermission, RateUsPopUp), answers yes or no (any
  // case). Nothing, with the reason in `error`, for any other text or name.
  static std::optional<Table> Parse(std::string_view text, std::string& error);
};

}  // namespace curbside
