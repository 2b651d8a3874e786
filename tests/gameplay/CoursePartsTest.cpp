// The shadows a course keeps: thin, wide slabs lying on the ground cast
// none (their shadow would be a sliver at their edge); raised slabs, walls
// and small pieces keep theirs, judged by their size in world metres.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/mesh/MeshRenderer.h"
#include "scenes/CourseParts.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

class CoursePartsTest : public testing::EngineFixture {};

struct SlabCase {
  const char* name;
  glm::vec3 position;  // world metres; the ground's top is at y = -0.5
  glm::vec3 scale;     // of the piece's object
  glm::vec3 size;      // the renderer's, in the object's metres
  bool casts;          // afterwards
};

TEST_F(CoursePartsTest, OnlySlabsLyingOnTheGroundLoseTheirShadow) {
  const std::vector<SlabCase> cases = {
      {"Road", {0, -0.4f, 0}, {1, 1, 1}, {10, 0.2f, 40}, false},
      {"ScaledVerge", {0, -0.4f, 0}, {5, 1, 5}, {1, 0.2f, 1}, false},
      {"BridgeDeck", {0, 3, 0}, {1, 1, 1}, {8, 0.4f, 30}, true},
      {"Wall", {0, 0.5f, 0}, {1, 1, 1}, {0.5f, 2, 20}, true},
      {"Crate", {0, -0.35f, 0}, {1, 1, 1}, {1, 0.3f, 1}, true},
  };
  cs::GameObject* course = CreateGameObject("Course");
  std::vector<cs::MeshRenderer*> pieces;
  for (const SlabCase& c : cases) {
    cs::GameObject* go = CreateGameObject(c.name, &course->transform());
    go->transform().SetPosition(c.position);
    go->transform().SetLocalScale(c.scale);
    auto* r = go->AddComponent<cs::MeshRenderer>();
    r->SetSize(c.size);
    pieces.push_back(r);
  }
  CourseParts::NoShadowsFromSlabsOnTheGround(*course);
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(pieces[i]->castShadow(), cases[i].casts) << cases[i].name;
}

}  // namespace
}  // namespace curbside
