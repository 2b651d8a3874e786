/*
 * Builds a jointed figure from a table in one pass, making an object and a box renderer for each
 * row and scaling lengths as it goes. Rows attach to objects already built, so table order
 * matters.
 */
#include "platform/anim/FigureBuilder.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/mesh/GroundShadow.h"
#include "platform/mesh/MeshRenderer.h"

namespace cs {

GameObject* FigureBuilder::Build(Scene& scene, const std::string& name,
                                 const std::vector<FigurePart>& parts, const Options& options,
                                 Transform* parent) {
  const float s = options.scale;
  GameObject* root = scene.CreateGameObject(name, parent);
  if (options.groundShadow) root->AddComponent<GroundShadow>();
  std::vector<GameObject*> built;
  built.reserve(parts.size());
  for (const FigurePart& part : parts) {
    // Checked against the parts built so far, not the table's size: in row 2, a parent index of 2
    // or more hangs the part from the root, as does any negative one.
    const bool hasParent = part.parent >= 0 && static_cast<std::size_t>(part.parent) < built.size();
    Transform& above =
        hasParent ? built[static_cast<std::size_t>(part.parent)]->transform() : root->transform();
    GameObject* go = scene.CreateGameObject(part.name, &above);
    go->transform().SetLocalPosition(part.joint * s);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = MeshKind::Box;
    r->size = part.box * s;
    r->offset = part.offset * s;
    r->material = {part.material, part.color, options.shininess, false};
    built.push_back(go);
  }
  return root;
}

}  // namespace cs
