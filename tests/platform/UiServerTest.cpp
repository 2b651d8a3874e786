// The UI server's draw and hit lists: kept up by the elements as they are
// enabled, disabled, moved in the hierarchy and re-sorted, in the order of
// the canvas trees, and worked out again only after such a change (not for a
// new text, colour, picture or position, nor on a look with nothing changed).
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiServer.h"
#include "support/EngineFixture.h"

namespace {

using curbside::testing::EngineFixture;

// Changes a scene in many ways and compares the server's lists with the order expected. Drawn and
// Hit turn the lists into object names, bottom first for drawing and topmost first for hits. The
// tests read the lists straight after a change, with no call in between to bring them up to date,
// and rebuilds() tells how often that took a new sort.
class UiServerTest : public EngineFixture {
 protected:
  cs::GameObject* Canvas(const char* name, int sortOrder = 0, cs::Transform* parent = nullptr) {
    auto* go = CreateGameObject(name, parent);
    go->AddComponent<cs::RectTransform>();
    go->AddComponent<cs::Canvas>()->sortOrder = sortOrder;
    return go;
  }
  cs::GameObject* Element(const std::string& name, cs::Transform& parent) {
    auto* go = CreateGameObject(name, &parent);
    go->AddComponent<cs::RectTransform>()->sizeDelta = {100, 100};
    return go;
  }
  cs::Image* ImageOn(const std::string& name, cs::Transform& parent) {
    return Element(name, parent)->AddComponent<cs::Image>();
  }

  // The objects of the draw list, by name, in order.
  std::vector<std::string> Drawn() {
    std::vector<std::string> out;
    // One name per graphic, so an object with an image and a text appears twice in a row.
    for (const auto& item : server.drawList()) out.push_back(item.graphic->gameObject().name);
    return out;
  }
  std::vector<std::string> Hit() {
    std::vector<std::string> out;
    for (const auto& item : server.hitList()) out.push_back(item.graphic->gameObject().name);
    return out;
  }

  cs::UiServer& server = cs::UiServer::Of(engine);
};

using Names = std::vector<std::string>;

TEST_F(UiServerTest, TheDrawListFollowsEnableDisableAndActivation) {
  auto& root = Canvas("Canvas")->transform();
  cs::Image* a = ImageOn("A", root);
  cs::Image* b = ImageOn("B", root);
  cs::GameObject* group = Element("Group", root);
  ImageOn("C", group->transform());
  EXPECT_EQ(Drawn(), (Names{"A", "B", "C"}));

  b->SetEnabled(false);
  EXPECT_EQ(Drawn(), (Names{"A", "C"}));
  group->SetActive(false);
  EXPECT_EQ(Drawn(), (Names{"A"}));
  b->SetEnabled(true);
  group->SetActive(true);
  EXPECT_EQ(Drawn(), (Names{"A", "B", "C"})) << "back in hierarchy order, not in joining order";

  Destroy(&a->gameObject());
  EXPECT_EQ(Drawn(), (Names{"A", "B", "C"})) << "drawn until the end of the frame";
  // The hit list keeps A as well until the frame ends, so being listed does not yet mean that a
  // pointer can hit it.
  EXPECT_EQ(Hit(), (Names{"C", "B", "A"}));
  Step(kFrame);
  EXPECT_EQ(Drawn(), (Names{"B", "C"}));
  EXPECT_EQ(server.graphicCount(), 2u);
}

TEST_F(UiServerTest, TheDrawListFollowsReparentingAndSiblingOrder) {
  auto& root = Canvas("Canvas")->transform();
  cs::Image* a = ImageOn("A", root);
  cs::Image* b = ImageOn("B", root);
  cs::Image* c = ImageOn("C", root);
  cs::Text* caption = b->gameObject().AddComponent<cs::Text>();
  caption->text = "B's caption";
  EXPECT_EQ(Drawn(), (Names{"A", "B", "B", "C"})) << "an object's components in order";
  // Both entries for B carry the same name, so it takes this comparison of pointers to show that
  // the image comes before the text.
  EXPECT_EQ(server.drawList()[2].graphic, caption);

  // To the top of its siblings, as a menu raises a panel.
  a->transform().SetParent(nullptr, false);
  a->transform().SetParent(&root, false);
  EXPECT_EQ(Drawn(), (Names{"B", "B", "C", "A"}));
  // Under another element: drawn right after it, before its later siblings.
  c->transform().SetParent(&b->transform(), false);
  EXPECT_EQ(Drawn(), (Names{"B", "B", "C", "A"}));
  b->transform().SetParent(&a->transform(), false);
  EXPECT_EQ(Drawn(), (Names{"A", "B", "B", "C"}));
  EXPECT_EQ(Hit(), (Names{"C", "B", "B", "A"})) << "topmost first; one object's in order";
  // Out of every canvas: neither drawn nor hit.
  a->transform().SetParent(nullptr, false);
  EXPECT_TRUE(Drawn().empty());
  EXPECT_TRUE(Hit().empty());
  // The count takes in graphics that are under no canvas: three images and the caption are still
  // there, though nothing is drawn.
  EXPECT_EQ(server.graphicCount(), 4u);
}

TEST_F(UiServerTest, CanvasesSortByOrderAndNestedOnesCanSortOnTheirOwn) {
  cs::GameObject* low = Canvas("Low", 0);
  cs::GameObject* high = Canvas("High", 5);
  ImageOn("HighImage", high->transform());
  ImageOn("LowImage", low->transform());
  cs::GameObject* nested = Canvas("Nested", 10, &low->transform());
  ImageOn("NestedImage", nested->transform());
  ImageOn("LowLast", low->transform());
  // Without overrideSorting the nested canvas's 10 has no effect, and its image stays at its place
  // in Low's tree.
  EXPECT_EQ(Drawn(), (Names{"LowImage", "NestedImage", "LowLast", "HighImage"}));

  auto* nestedCanvas = nested->GetComponent<cs::Canvas>();
  nestedCanvas->overrideSorting = true;  // a field: no call tells of it
  EXPECT_EQ(Drawn(), (Names{"LowImage", "LowLast", "HighImage", "NestedImage"}));
  EXPECT_EQ(Hit(), (Names{"NestedImage", "HighImage", "LowLast", "LowImage"}));
  nestedCanvas->SetEnabled(false);
  EXPECT_EQ(Drawn(), (Names{"LowImage", "NestedImage", "LowLast", "HighImage"}))
      << "a disabled nested canvas draws with its root";

  low->GetComponent<cs::Canvas>()->sortOrder = 9;
  EXPECT_EQ(Drawn(), (Names{"HighImage", "LowImage", "NestedImage", "LowLast"}));
  high->GetComponent<cs::Canvas>()->SetEnabled(false);
  EXPECT_EQ(Drawn(), (Names{"LowImage", "NestedImage", "LowLast"}))
      << "nothing of a disabled root canvas";
  // Drawing and hits part here. The nested image is drawn beneath LowLast, but for hits its canvas
  // still counts with 10 against Low's 9 and so comes first.
  EXPECT_EQ(Hit(), (Names{"NestedImage", "LowLast", "LowImage"}))
      << "hits keep a disabled nested canvas's own order";
}

TEST_F(UiServerTest, ButtonsTintTheirTargetGraphic) {
  auto& root = Canvas("Canvas")->transform();
  cs::Image* plain = ImageOn("Plain", root);
  cs::Image* face = ImageOn("Face", root);
  auto* button = face->gameObject().AddComponent<cs::Button>();
  cs::Image* other = ImageOn("Other", root);
  // Remote has no graphic of its own, so the list holds three entries. The two buttons show both
  // ways to a target: the one on Face tints the image of its own object unasked, this one has to
  // be told.
  auto* remote = Element("Remote", root)->AddComponent<cs::Button>();
  remote->targetGraphic = other;
  ASSERT_EQ(server.drawList().size(), 3u);
  EXPECT_EQ(server.drawList()[0].tint, nullptr);
  EXPECT_EQ(server.drawList()[1].tint, button);
  EXPECT_EQ(server.drawList()[2].tint, remote) << "a target set after the button was enabled";
  remote->targetGraphic = plain;
  EXPECT_EQ(server.drawList()[0].tint, remote);
  EXPECT_EQ(server.drawList()[2].tint, nullptr);
  button->SetEnabled(false);
  EXPECT_EQ(server.drawList()[1].tint, nullptr);
  EXPECT_EQ(server.drawList()[0].graphic, plain);
  EXPECT_EQ(server.drawList()[2].graphic, other);
}

TEST_F(UiServerTest, TheOrderIsWorkedOutAgainOnlyAfterAChangeOfPlace) {
  auto& root = Canvas("Canvas")->transform();
  cs::Image* a = ImageOn("A", root);
  cs::Text* label = Element("Label", root)->AddComponent<cs::Text>();
  // The first look builds the lists, so that this work is not counted against the changes below.
  server.drawList();
  const int built = server.rebuilds();

  // What a graphic shows, and where its rectangle lies, is read when drawn.
  const std::vector<std::function<void()>> looks = {
      [&] { label->text = "new text"; },
      [&] {
        label->color = {1, 0, 0, 1};
      },
      [&] { a->sprite = cs::Sprite::FromWholeImage("picture", 4, 4); },
      [&] { a->SetFillAmount(0.5f); },
      [&] {
        a->GetComponent<cs::RectTransform>()->SetAnchoredPosition({30, 40});
      },
      [&] {
        a->transform().SetLocalScale({2, 2, 1});
      },
      [&] { Step(kFrame); },
  };
  for (const auto& change : looks) {
    change();
    server.drawList();
    server.hitList();
  }
  EXPECT_EQ(server.rebuilds(), built);

  // A change here costs exactly one rebuild although two lists are read after it, so one pass has
  // to serve both. The off-and-on pairs leave A and the label showing for the last check.
  const std::vector<std::function<void()>> places = {
      [&] { a->SetEnabled(false); },
      [&] { a->SetEnabled(true); },
      [&] { label->gameObject().SetActive(false); },
      [&] { label->gameObject().SetActive(true); },
      [&] { a->transform().SetParent(&label->transform(), false); },
      [&] { root.gameObject().GetComponent<cs::Canvas>()->sortOrder = 3; },
  };
  int expected = built;
  for (const auto& change : places) {
    change();
    server.drawList();
    server.hitList();
    EXPECT_EQ(server.rebuilds(), ++expected);
  }
  EXPECT_EQ(Drawn(), (Names{"Label", "A"}));
}

// The lists against a walk of the canvas trees (as a renderer without the
// server would draw them), through a seeded run of random changes.
class UiServerWalkTest : public UiServerTest {
 protected:
  // True for a nested canvas that sorts on its own and so is drawn apart from the tree it sits in.
  // A disabled one does not count and is drawn with its root.
  static bool Overriding(const cs::GameObject& o) {
    const auto* c = o.GetComponent<cs::Canvas>();
    return c && c->isActiveAndEnabled() && !c->isRootCanvas() && c->overrideSorting;
  }
  // Goes depth first: an object's graphics, then its children in sibling order. A canvas that
  // sorts on its own ends the walk, since it gets a separate one; start lets that separate walk
  // past this check on its first object.
  static void DrawWalk(cs::GameObject& o, bool start, std::vector<cs::Graphic*>& out) {
    if (!o.activeInHierarchy() || (!start && Overriding(o))) return;
    for (const auto& c : o.components())
      if (auto* g = dynamic_cast<cs::Graphic*>(c.get()); g && g->isActiveAndEnabled())
        out.push_back(g);
    for (cs::Transform* child : o.transform().children()) DrawWalk(child->gameObject(), false, out);
  }
  std::vector<cs::Graphic*> WalkedDrawOrder() {
    std::vector<cs::Canvas*> roots;
    // The filter does not ask whether a canvas is enabled, so the walk relies on live() to leave
    // disabled ones out. A disabled nested canvas in this list could be drawn twice, with its root
    // and by itself.
    for (cs::Canvas* c : engine.registry<cs::Canvas>().live())
      if (c->isRootCanvas() || c->overrideSorting) roots.push_back(c);
    // Stable, so canvases with equal sort orders keep the registry's order, and the server has to
    // settle ties the same way.
    std::stable_sort(roots.begin(), roots.end(), [](const cs::Canvas* a, const cs::Canvas* b) {
      return a->effectiveSortOrder() < b->effectiveSortOrder();
    });
    std::vector<cs::Graphic*> out;
    for (cs::Canvas* c : roots) DrawWalk(c->gameObject(), true, out);
    return out;
  }
  // A graphic with its sort keys, strongest first: the sort order of its nearest canvas, the
  // number of the root canvas it is under, and its object's place in the walk.
  struct Walked {
    cs::Graphic* graphic;
    int sortOrder, canvasIndex, order;
  };
  // Unlike DrawWalk this goes straight through nested canvases, as their sort order is stored with
  // the graphic. The order counter is shared by the whole tree and goes up once per object, so two
  // graphics on one object get the same number.
  static void HitWalk(cs::GameObject& o, int canvasIndex, int& order, std::vector<Walked>& out) {
    if (!o.activeInHierarchy()) return;
    for (cs::Graphic* g : o.GetComponents<cs::Graphic>())
      if (g->isActiveAndEnabled())
        out.push_back(
            {g, o.GetComponentInParent<cs::Canvas>()->effectiveSortOrder(), canvasIndex, order});
    ++order;
    for (cs::Transform* child : o.transform().children())
      HitWalk(child->gameObject(), canvasIndex, order, out);
  }
  std::vector<cs::Graphic*> WalkedHitOrder() {
    std::vector<Walked> all;
    int canvasIndex = 0;
    for (cs::Canvas* c : engine.registry<cs::Canvas>().live()) {
      if (!c->isRootCanvas()) continue;
      int order = 0;
      HitWalk(c->gameObject(), canvasIndex++, order, all);
    }
    // All three keys run downwards to put the topmost first. Graphics of one object are equal in
    // all of them and keep their component order because the sort is stable.
    std::stable_sort(all.begin(), all.end(), [](const Walked& a, const Walked& b) {
      if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
      if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
      return a.order > b.order;
    });
    std::vector<cs::Graphic*> out;
    for (const Walked& w : all) out.push_back(w.graphic);
    return out;
  }
  // Gives pointers and not names, so that two graphics on one object cannot be mistaken for each
  // other.
  std::vector<cs::Graphic*> ServerDrawOrder() {
    std::vector<cs::Graphic*> out;
    for (const auto& item : server.drawList()) out.push_back(item.graphic);
    return out;
  }
  std::vector<cs::Graphic*> ServerHitOrder() {
    std::vector<cs::Graphic*> out;
    for (const auto& item : server.hitList()) out.push_back(item.graphic);
    return out;
  }
};

TEST_F(UiServerWalkTest, TheListsMatchAWalkOfTheCanvasTreesThroughRandomChanges) {
  // A fixed seed gives the same run each time, so the step named in a failure can be reached
  // again.
  cs::Random random(2024);
  std::vector<cs::GameObject*> objects;
  for (int i = 0; i < 3; ++i) objects.push_back(Canvas(fmt::format("Root{}", i).c_str(), i % 2));
  for (int i = 0; i < 60; ++i) {
    cs::GameObject* parent =
        objects[static_cast<std::size_t>(random.Range(0, static_cast<int>(objects.size())))];
    cs::GameObject* o = Element(fmt::format("E{}", i), parent->transform());
    // Range leaves out its upper bound, so kind runs from 0 to 5: 0 and 2 give an image, 1 an
    // image and a text, 3 a text, 4 a canvas and 5 a bare element.
    const int kind = random.Range(0, 6);
    if (kind <= 2) o->AddComponent<cs::Image>();
    if (kind == 1 || kind == 3) o->AddComponent<cs::Text>()->text = "t";
    if (kind == 4) o->AddComponent<cs::Canvas>()->sortOrder = random.Range(-2, 3);
    objects.push_back(o);
  }
  auto pick = [&] {
    return objects[static_cast<std::size_t>(random.Range(0, static_cast<int>(objects.size())))];
  };
  int busySteps = 0;
  for (int step = 0; step < 400; ++step) {
    cs::GameObject* o = pick();
    switch (random.Range(0, 6)) {
      case 0:
        o->SetActive(!o->activeSelf());
        break;
      case 1:
        if (auto* g = o->GetComponent<cs::Graphic>()) g->SetEnabled(!g->enabled());
        break;
      case 2: {
        cs::GameObject* to = pick();
        // About one time in eight the object gets no parent at all, which takes it and what is
        // below it out of the tree it was in.
        o->transform().SetParent(random.Range(0, 8) == 0 ? nullptr : &to->transform(), false);
        break;
      }
      case 3:
        if (auto* c = o->GetComponent<cs::Canvas>()) c->overrideSorting = !c->overrideSorting;
        break;
      case 4:
        if (auto* c = o->GetComponent<cs::Canvas>()) c->sortOrder = random.Range(-2, 3);
        break;
      case 5:
        if (auto* c = o->GetComponent<cs::Canvas>()) c->SetEnabled(!c->enabled());
        break;
    }
    const auto drawn = ServerDrawOrder();
    ASSERT_EQ(drawn, WalkedDrawOrder()) << "after step " << step;
    ASSERT_EQ(ServerHitOrder(), WalkedHitOrder()) << "after step " << step;
    // Counts the steps with at least five graphics drawn, since two empty lists would agree
    // whatever the server did.
    if (drawn.size() >= 5) ++busySteps;
  }
  EXPECT_GT(busySteps, 200) << "the run keeps graphics on its canvases";
  // The extra one allows for the first build. Steps that change nothing, such as a canvas change
  // picked for an object without a canvas, need no rebuild.
  EXPECT_LE(server.rebuilds(), 400 + 1) << "at most once per change";
}

}  // namespace
