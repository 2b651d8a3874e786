/*
 * Makes a ready-made human figure of boxes and picks varied appearances for it by number. Build
 * lays out a fixed tree of named joints, using Part for each pivot and Shape for the box drawn
 * around it, and takes colours and height from a FigureLook. Look derives such a value from an
 * index alone, so the same index gives the same appearance each time.
 */
#include "platform/anim/FigureFactory.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/mesh/GroundShadow.h"
#include "platform/mesh/MeshRenderer.h"

namespace cs {

namespace {

// Makes a bare pivot. Its name becomes one step of the paths by which clips find parts, such as
// Hips/Torso/ArmL, so renaming or reparenting a part detaches the tracks that name it.
GameObject* Part(Scene& scene, const std::string& name, Transform& parent, glm::vec3 at) {
  GameObject* go = scene.CreateGameObject(name, &parent);
  go->transform().SetLocalPosition(at);
  return go;
}

// The offset shifts only the box, not the pivot, so a limb can hang below the joint it turns
// about.
void Shape(GameObject& go, glm::vec3 size, glm::vec3 offset, glm::vec4 color,
           const std::string& material) {
  auto* r = go.AddComponent<MeshRenderer>();
  r->SetSize(size);
  r->SetOffset(offset);
  r->SetMaterial({material, color, 0.15f, false});
}

}  // namespace

GameObject* FigureFactory::Build(Scene& scene, const std::string& name, const FigureLook& look,
                                 Transform* parent) {
  // A height of 1.75 gives 1, and 1.68 gives 0.96. Joints, sizes and offsets all take this factor,
  // so proportions stay the same.
  const float s = look.height / 1.75f;  // every measure below is for 1.75 m
  GameObject* root = scene.CreateGameObject(name, parent);
  // Its limbs move every frame: their shadow is laid on the ground it stands on.
  root->AddComponent<GroundShadow>();
  GameObject* hips = Part(scene, "Hips", root->transform(), glm::vec3(0, 0.95f, 0) * s);
  Shape(*hips, glm::vec3(0.36f, 0.18f, 0.22f) * s, glm::vec3(0, 0.02f, 0) * s, look.trousers,
        "FigureTrousers");
  GameObject* torso = Part(scene, "Torso", hips->transform(), glm::vec3(0, 0.08f, 0) * s);
  Shape(*torso, glm::vec3(0.42f, 0.56f, 0.24f) * s, glm::vec3(0, 0.28f, 0) * s, look.shirt,
        "FigureShirt");
  // This small box serves as the neck: it spans 0.56 to 0.64 above the torso's pivot, from the
  // torso's top to just inside the face box. Face and hair are children, so they turn with it.
  GameObject* head = Part(scene, "Head", torso->transform(), glm::vec3(0, 0.6f, 0) * s);
  Shape(*head, glm::vec3(0.1f, 0.08f, 0.1f) * s, glm::vec3(0, 0.0f, 0) * s, look.skin,
        "FigureSkin");
  GameObject* face = Part(scene, "Face", head->transform(), glm::vec3(0, 0.16f, 0) * s);
  Shape(*face, glm::vec3(0.22f, 0.25f, 0.24f) * s, glm::vec3(0), look.skin, "FigureSkin");
  GameObject* hair = Part(scene, "Hair", head->transform(), glm::vec3(0, 0.3f, -0.015f) * s);
  Shape(*hair, glm::vec3(0.245f, 0.07f, 0.27f) * s, glm::vec3(0), look.hair, "FigureHair");
  GameObject* nape = Part(scene, "HairBack", head->transform(), glm::vec3(0, 0.19f, -0.12f) * s);
  Shape(*nape, glm::vec3(0.245f, 0.2f, 0.04f) * s, glm::vec3(0), look.hair, "FigureHair");
  // The sides mirror each other in x alone. Arm and leg boxes hang from pivots near their top
  // ends, so they swing from shoulder and hip. Down the leg, 0.95 - 0.02 - 0.89 puts the shoe's
  // centre at 0.04, and its sole about level with the root.
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -1.0f : 1.0f;
    const char* suffix = side == 0 ? "L" : "R";
    GameObject* arm = Part(scene, std::string("Arm") + suffix, torso->transform(),
                           glm::vec3(0.28f * x, 0.5f, 0) * s);
    Shape(*arm, glm::vec3(0.13f, 0.58f, 0.14f) * s, glm::vec3(0, -0.27f, 0) * s, look.shirt,
          "FigureShirt");
    GameObject* hand =
        Part(scene, std::string("Hand") + suffix, arm->transform(), glm::vec3(0, -0.6f, 0) * s);
    Shape(*hand, glm::vec3(0.11f, 0.12f, 0.12f) * s, glm::vec3(0), look.skin, "FigureSkin");
    GameObject* leg = Part(scene, std::string("Leg") + suffix, hips->transform(),
                           glm::vec3(0.1f * x, -0.02f, 0) * s);
    Shape(*leg, glm::vec3(0.16f, 0.86f, 0.17f) * s, glm::vec3(0, -0.44f, 0) * s, look.trousers,
          "FigureTrousers");
    GameObject* shoe = Part(scene, std::string("Shoe") + suffix, leg->transform(),
                            glm::vec3(0, -0.89f, 0.04f) * s);
    Shape(*shoe, glm::vec3(0.16f, 0.09f, 0.27f) * s, glm::vec3(0), look.shoes, "FigureShoes");
  }
  return root;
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
  // The second modulo keeps negative indices in range, since % in C++ keeps the sign: -1 becomes
  // kLookCount - 1.
  const int i = ((index % kLookCount) + kLookCount) % kLookCount;
  FigureLook look;
  look.shirt = shirts[i];
  // The multipliers 3, 5 and 7 share no factor with 4, so any four looks in a row use all four
  // entries of each table. Look 3, for example, takes trousers 2, skin 1 and hair 0.
  look.trousers = trousers[(i * 3 + 1) % 4];
  look.skin = skins[(i * 5 + 2) % 4];
  look.hair = hairs[(i * 7 + 3) % 4];
  // The remainder runs from 0 to 4, so heights lie between 1.68 and 1.80 in steps of 0.03; look 1
  // gets 1.77.
  look.height = 1.68f + 0.03f * static_cast<float>((i * 3) % 5);
  return look;
}

}  // namespace cs
