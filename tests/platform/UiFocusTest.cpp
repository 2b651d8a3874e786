// The keyboard's and the pad's focus: screen order, the arrows, the first
// focus of a screen and a dialog, the way back to the button that opened a
// screen, and the back control.
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiServer.h"
#include "support/EngineFixture.h"

namespace {

using curbside::testing::EngineFixture;
using Move = cs::UiFocus::Move;

// Places buttons on a 1280 by 720 screen, changes the scene and asks the focus where it now
// stands. Focused and Order read from focus, while the listeners added by MakeButton write names
// to pressed, so a test can tell where the focus is from what was really pressed.
class UiFocusTest : public EngineFixture {
 protected:
  UiFocusTest() { cs::UiServer::Of(engine).SetScreenSize({1280, 720}); }

  cs::GameObject* Element(const char* name, cs::Transform& parent, glm::vec2 size,
                          glm::vec2 position) {
    auto* go = CreateGameObject(name, &parent);
    auto* rt = go->AddComponent<cs::RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    go->AddComponent<cs::Image>();
    return go;
  }
  cs::Button* MakeButton(const char* name, cs::Transform& parent, glm::vec2 position) {
    auto* b = Element(name, parent, {160, 60}, position)->AddComponent<cs::Button>();
    // Keeps the pointer and not a copy of the text, so name has to outlive the button; the string
    // literals passed here do.
    b->onClick.AddListener([this, name] { pressed.emplace_back(name); });
    return b;
  }
  std::string Focused() {
    // Refresh comes first so that the answer takes in what the test has just hidden, shown or
    // disabled. No focus at all reads as an empty name.
    focus.Refresh();
    return focus.focused() ? focus.focused()->gameObject().name : "";
  }
  std::vector<std::string> Order() {
    std::vector<std::string> out;
    for (cs::Button* b : focus.Reachable()) out.push_back(b->gameObject().name);
    return out;
  }

  cs::UiFocus& focus = cs::UiFocus::Of(engine);
  cs::Canvas* canvas = CreateGameObject("Canvas")->AddComponent<cs::Canvas>();
  std::vector<std::string> pressed;
};

TEST_F(UiFocusTest, ScreenOrderIsRowsFromTheTopEachFromTheLeft) {
  auto& root = canvas->transform();
  // Made in a mixed-up order, so the result cannot come from the hierarchy. y runs upwards: 200 is
  // the top row, and -190 and -200 share the bottom one.
  MakeButton("BottomRight", root, {200, -200});
  MakeButton("TopRight", root, {200, 200});
  MakeButton("BottomLeft", root, {-200, -190});  // a little off the row: still in it
  MakeButton("TopLeft", root, {-200, 200});
  MakeButton("Middle", root, {0, 0});
  EXPECT_EQ(Order(), (std::vector<std::string>{"TopLeft", "TopRight", "Middle", "BottomLeft",
                                               "BottomRight"}));
}

struct ArrowCase {
  Move move;
  const char* from;
  const char* to;
};

TEST_F(UiFocusTest, ArrowsMoveToTheNearestControlThatWayAndStayAtTheEdge) {
  auto& root = canvas->transform();
  MakeButton("Play", root, {0, 150});
  MakeButton("Settings", root, {0, 50});
  MakeButton("Rate", root, {-100, -50});
  MakeButton("More", root, {100, -50});
  MakeButton("Corner", root, {-500, -300});
  MakeButton("Side", root, {500, 150});
  // Down from Settings finds Rate and More equally far, 100 to either side, and the left one wins.
  // Next from Corner, the last in screen order, goes round to Play, the first; Previous goes the
  // other way.
  const std::vector<ArrowCase> cases = {
      {Move::Right, "Play", "Side"},  // in line beats nearer but off the row
      {Move::Down, "Play", "Settings"},  {Move::Down, "Settings", "Rate"},
      {Move::Right, "Rate", "More"},     {Move::Left, "More", "Rate"},
      {Move::Up, "More", "Settings"},    {Move::Up, "Play", "Play"},
      {Move::Down, "Rate", "Corner"},    {Move::Next, "Corner", "Play"},
      {Move::Previous, "Play", "Corner"}};
  // With the ring hidden the first Navigate would show it and move nothing, which would spoil the
  // first case.
  focus.ShowRing();
  for (const ArrowCase& c : cases) {
    cs::GameObject* from = Find(c.from);
    ASSERT_TRUE(focus.Focus(*from->GetComponent<cs::Button>())) << c.from;
    focus.Navigate(c.move);
    EXPECT_EQ(Focused(), c.to) << "from " << c.from;
  }
}

TEST_F(UiFocusTest, TheFirstKeyShowsTheRingOnTheMainActionAndEnterPressesIt) {
  auto& root = canvas->transform();
  MakeButton("Help", root, {0, 200});
  // Help stands higher and comes first in screen order, so it is focusFirst that gives Play the
  // focus.
  MakeButton("Play", root, {0, 0})->focusFirst = true;
  EXPECT_FALSE(focus.ringRect());
  focus.Navigate(Move::Down);  // shows where the focus is; moves nothing
  EXPECT_EQ(Focused(), "Play");
  ASSERT_TRUE(focus.ringRect());
  EXPECT_TRUE(focus.Submit());
  EXPECT_EQ(pressed, (std::vector<std::string>{"Play"}));
  focus.HideRing();  // the mouse took over
  EXPECT_FALSE(focus.ringRect());
}

TEST_F(UiFocusTest, ADialogKeepsTheFocusOnItsSafeAnswerAndClosingItReturnsToTheOpener) {
  auto& root = canvas->transform();
  MakeButton("Play", root, {0, 100})->focusFirst = true;
  cs::Button* exit = MakeButton("Exit", root, {0, -100});
  exit->backAction = true;
  ASSERT_TRUE(focus.Focus(*exit));
  // The dialog: a shade over the whole screen, a card, YES and NO.
  cs::GameObject* shade = Element("Shade", root, {4000, 4000}, {0, 0});
  MakeButton("Yes", shade->transform(), {-100, 0});
  cs::Button* no = MakeButton("No", shade->transform(), {100, 0});
  no->focusFirst = no->backAction = true;
  // Exit is still active but covered, so the focus has to leave it. Yes comes before No in screen
  // order; the flag is what picks No.
  EXPECT_EQ(Focused(), "No");
  EXPECT_EQ(Order(), (std::vector<std::string>{"Yes", "No"})) << "nothing under the shade";
  focus.ShowRing();
  focus.Navigate(Move::Down);
  EXPECT_EQ(Focused(), "No") << "the focus cannot leave the dialog";
  // Two active buttons carry backAction now. Exit lies under the shade and out of reach, so No is
  // the one pressed.
  EXPECT_TRUE(focus.Back());
  EXPECT_EQ(pressed, (std::vector<std::string>{"No"})) << "back answers the dialog's no";
  // The listeners just record names, so the test closes the dialog itself. Exit gets the focus
  // back ahead of Play, though Play has focusFirst.
  shade->SetActive(false);
  EXPECT_EQ(Focused(), "Exit") << "back on the button that opened the dialog";
}

TEST_F(UiFocusTest, ANewScreenFocusesItsMainActionAndBackComesHome) {
  auto& root = canvas->transform();
  cs::GameObject* menu = Element("Menu", root, {600, 600}, {0, 0});
  MakeButton("Play", menu->transform(), {0, 100})->focusFirst = true;
  cs::Button* settings = MakeButton("Settings", menu->transform(), {0, 0});
  cs::GameObject* grid = Element("Grid", root, {600, 600}, {0, 0});
  grid->SetActive(false);
  MakeButton("Level1", grid->transform(), {-100, 100});
  MakeButton("Next", grid->transform(), {100, -200})->focusFirst = true;
  MakeButton("GridBack", grid->transform(), {-100, -200})->backAction = true;
  EXPECT_EQ(Focused(), "Play");
  ASSERT_TRUE(focus.Focus(*settings));
  // The focus is not asked between hiding one screen and showing the other, so the next look sees
  // the finished swap.
  menu->SetActive(false);
  grid->SetActive(true);
  EXPECT_EQ(Focused(), "Next");
  EXPECT_TRUE(focus.Back());
  EXPECT_EQ(pressed, (std::vector<std::string>{"GridBack"}));
  grid->SetActive(false);  // what the grid's BACK does in a menu
  menu->SetActive(true);
  // Play has focusFirst, yet the button focused when the menu was left wins over it.
  EXPECT_EQ(Focused(), "Settings");
}

TEST_F(UiFocusTest, WithoutABackControlBackPressesNothing) {
  MakeButton("Only", canvas->transform(), {0, 0});
  EXPECT_FALSE(focus.Back());
  EXPECT_TRUE(pressed.empty());
}

TEST_F(UiFocusTest, ADisabledOrDestroyedFocusMovesOn) {
  auto& root = canvas->transform();
  cs::Button* a = MakeButton("A", root, {0, 100});
  MakeButton("B", root, {0, -100});
  EXPECT_EQ(Focused(), "A");
  a->interactable = false;
  EXPECT_EQ(Focused(), "B");
  a->interactable = true;
  // The last look left the focus on B, and A has been made usable again since, so this destroys
  // the focused button while another can take over.
  Destroy(Find("B"));
  Step();
  EXPECT_EQ(Focused(), "A");
}

}  // namespace
