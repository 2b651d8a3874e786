/*
 * Turns the text of scripted dialog answers into a table from dialog name to button, and finds the
 * holder each engine keeps for such a table. Parse fills a table of its own and returns it only
 * when the whole text is good, so a refused text never leaves half its answers in force. Putting
 * the result into the engine's table is the caller's step.
 */
#include "services/DialogAnswers.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "services/DialogBox.h"

namespace curbside {

namespace {
// The dialogs the ad manager builds; an answer for any other name would
// answer nothing.
const std::string_view kNames[] = {DialogBox::kAge, DialogBox::kConsent, DialogBox::kIpPermission,
                                   DialogBox::kRateUs};
}  // namespace

DialogAnswers& DialogAnswers::Of(cs::Engine& engine) {
  return engine.GetOrAddSubsystem<DialogAnswers>();
}

std::optional<DialogAnswers::Table> DialogAnswers::Parse(std::string_view text,
                                                         std::string& error) {
  Table table;
  const auto fail = [&](std::string_view part) -> std::optional<Table> {
    error = fmt::format(
        "'{}' is not NAME=yes or NAME=no; write for example AgePopUp=no,Consent=yes", part);
    return std::nullopt;
  };
  // Empty text gives an empty table, and one trailing comma is accepted because nothing is left to
  // read after it. An empty part between two commas is refused.
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    const std::size_t eq = part.find('=');
    if (eq == std::string_view::npos || eq == 0) return fail(part);
    // Nothing is trimmed, so "Consent= yes" is refused for its space.
    std::string answer(part.substr(eq + 1));
    for (char& c : answer) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (answer != "yes" && answer != "no") return fail(part);
    const std::string name(part.substr(0, eq));
    if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames)) {
      error = fmt::format(
          "'{}' names no dialog: the names are AgePopUp, Consent, IPPermission and RateUsPopUp "
          "(written so)",
          name);
      return std::nullopt;
    }
    // A repeated name keeps its last answer.
    table[name] = answer == "yes";
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return table;
}

}  // namespace curbside
