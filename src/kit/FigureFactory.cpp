/*
 * Turns a set of colours and a height into a figure made of boxes. HumanoidParts writes a flat
 * table of parts at one fixed size, each part naming its parent by index, and Build hands that
 * table and a scale to the engine's FigureBuilder. Look supplies colours and heights for callers
 * that have none of their own. Nothing is kept between calls but Look's constant palettes.
 */
#include "kit/FigureFactory.h"

#include <vector>

#include "platform/anim/FigureBuilder.h"

namespace curbside {

namespace {

// The parts of a figure 1.75 m tall, in the look's colours, in build order.
std::vector<cs::FigurePart> HumanoidParts(const FigureLook& look) {
  // These values are positions in `parts` and serve as parent indices, so they must follow the
  // order of the first three entries. A part inserted before Head would hang the face, hair and
  // limbs from the wrong parent.
  enum : int { kHips, kTorso, kHead };
  std::vector<cs::FigurePart> parts = {
      {"Hips",
       -1,
       {0, 0.95f, 0},
       {0.36f, 0.18f, 0.22f},
       {0, 0.02f, 0},
       look.trousers,
       "FigureTrousers"},
      {"Torso",
       kHips,
       {0, 0.08f, 0},
       {0.42f, 0.56f, 0.24f},
       {0, 0.28f, 0},
       look.shirt,
       "FigureShirt"},
      {"Head", kTorso, {0, 0.6f, 0}, {0.1f, 0.08f, 0.1f}, {0, 0.0f, 0}, look.skin, "FigureSkin"},
      {"Face", kHead, {0, 0.16f, 0}, {0.22f, 0.25f, 0.24f}, glm::vec3(0), look.skin, "FigureSkin"},
      {"Hair",
       kHead,
       {0, 0.3f, -0.015f},
       {0.245f, 0.07f, 0.27f},
       glm::vec3(0),
       look.hair,
       "FigureHair"},
      {"HairBack",
       kHead,
       {0, 0.19f, -0.12f},
       {0.245f, 0.2f, 0.04f},
       glm::vec3(0),
       look.hair,
       "FigureHair"},
  };
  // Side 0 is the left at negative x, side 1 the right at positive x.
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -1.0f : 1.0f;
    const std::string suffix = side == 0 ? "L" : "R";
    // Taken before the push, so it is the index the arm is about to get and the hand can name it
    // as parent. Six parts come first, so ArmL is 6 and ArmR, four parts later, is 10.
    const int arm = static_cast<int>(parts.size());
    // The box is centred 0.27 below the shoulder and is 0.58 long, so it reaches from 0.02 above
    // the pivot to 0.56 below it.
    parts.push_back({"Arm" + suffix,
                     kTorso,
                     {0.28f * x, 0.5f, 0},
                     {0.13f, 0.58f, 0.14f},
                     {0, -0.27f, 0},
                     look.shirt,
                     "FigureShirt"});
    parts.push_back({"Hand" + suffix,
                     arm,
                     {0, -0.6f, 0},
                     {0.11f, 0.12f, 0.12f},
                     glm::vec3(0),
                     look.skin,
                     "FigureSkin"});
    // As with the arm, the shoe's parent index must be read before the leg is pushed.
    const int leg = static_cast<int>(parts.size());
    parts.push_back({"Leg" + suffix,
                     kHips,
                     {0.1f * x, -0.02f, 0},
                     {0.16f, 0.86f, 0.17f},
                     {0, -0.44f, 0},
                     look.trousers,
                     "FigureTrousers"});
    // Down the chain the shoe's centre is at 0.95 - 0.02 - 0.89 = 0.04, which puts its 0.09 high
    // box on the ground at y = 0.
    parts.push_back({"Shoe" + suffix,
                     leg,
                     {0, -0.89f, 0.04f},
                     {0.16f, 0.09f, 0.27f},
                     glm::vec3(0),
                     look.shoes,
                     "FigureShoes"});
  }
  return parts;
}

}  // namespace

cs::GameObject* FigureFactory::Build(cs::Scene& scene, const std::string& name,
                                     const FigureLook& look, cs::Transform* parent) {
  cs::FigureBuilder::Options options;
  options.scale = look.height / 1.75f;  // every measure of the table is for 1.75 m
  // Its limbs move every frame: their shadow is laid on the ground it stands on.
  options.groundShadow = true;
  return cs::FigureBuilder::Build(scene, name, HumanoidParts(look), options, parent);
}

FigureLook FigureFactory::Look(int index) {
  static const glm::vec4 shirts[kLookCount] = {{0.86f, 0.22f, 0.2f, 1},  {0.18f, 0.45f, 0.85f, 1},
                                               {0.98f, 0.78f, 0.15f, 1}, {0.2f, 0.65f, 0.35f, 1},
                                               {0.95f, 0.95f, 0.95f, 1}, {0.55f, 0.25f, 0.7f, 1},
                                               {0.95f, 0.5f, 0.15f, 1},  {0.15f, 0.7f, 0.75f, 1}};
  static const glm::vec4 trousers[4] = {{0.14f, 0.17f, 0.3f, 1},
                                        {0.1f, 0.1f, 0.12f, 1},
                                        {0.45f, 0.38f, 0.28f, 1},
                                        {0.3f, 0.32f, 0.36f, 1}};
  static const glm::vec4 skins[4] = {{0.95f, 0.8f, 0.66f, 1},
                                     {0.78f, 0.57f, 0.42f, 1},
                                     {0.55f, 0.38f, 0.26f, 1},
                                     {0.36f, 0.24f, 0.16f, 1}};
  static const glm::vec4 hairs[4] = {{0.2f, 0.13f, 0.07f, 1},
                                     {0.06f, 0.05f, 0.05f, 1},
                                     {0.8f, 0.62f, 0.3f, 1},
                                     {0.5f, 0.22f, 0.1f, 1}};
  // In C++ the remainder of a negative number is negative, so a second wrap is needed: -1 gives
  // -1, then 7, and stays 7.
  const int i = ((index % kLookCount) + kLookCount) % kLookCount;
  // The shoes are not set below and keep the default colour of FigureLook.
  FigureLook look;
  look.shirt = shirts[i];
  // The odd multipliers step through all four entries of each palette, and the offsets keep the
  // picks apart: look 0 takes trousers 1, skin 2 and hair 3. These picks repeat after four looks,
  // but the shirt then differs.
  look.trousers = trousers[(i * 3 + 1) % 4];
  look.skin = skins[(i * 5 + 2) % 4];
  look.hair = hairs[(i * 7 + 3) % 4];
  // The remainder runs from 0 to 4, so heights lie between 1.68 and 1.80 m; look 3 gives 9 % 5 =
  // 4, the tallest.
  look.height = 1.68f + 0.03f * static_cast<float>((i * 3) % 5);
  return look;
}

}  // namespace curbside
