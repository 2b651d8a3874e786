/*
 * Puts a mesh, a size and an offset on a renderer for each named shape. Set picks an engine mesh
 * kind or one of the shared unit meshes and then applies size and offset, while a car body goes
 * through SetCarBody, which takes both from its layout. The shared meshes are function-local
 * statics, made on the first request and handed out by reference.
 */
#include "kit/Shapes.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "kit/CarBodyMeshes.h"
#include "kit/CarMeshes.h"
#include "kit/PropMeshes.h"
#include "platform/mesh/MeshRenderer.h"

namespace curbside {

namespace {

// Moves the data into shared ownership as const, so no holder can alter a mesh that others show.
std::shared_ptr<const cs::MeshData> Share(cs::MeshData data) {
  return std::make_shared<const cs::MeshData>(std::move(data));
}

}  // namespace

const std::shared_ptr<const cs::MeshData>& Shapes::Cone() {
  static const std::shared_ptr<const cs::MeshData> mesh = Share(PropMeshes::Cone());
  return mesh;
}
const std::shared_ptr<const cs::MeshData>& Shapes::Tree() {
  static const std::shared_ptr<const cs::MeshData> mesh = Share(PropMeshes::Tree());
  return mesh;
}
const std::shared_ptr<const cs::MeshData>& Shapes::Arrow() {
  static const std::shared_ptr<const cs::MeshData> mesh = Share(PropMeshes::Arrow());
  return mesh;
}
const std::shared_ptr<const cs::MeshData>& Shapes::Wheel() {
  static const std::shared_ptr<const cs::MeshData> mesh = Share(CarMeshes::Wheel());
  return mesh;
}

// The mesh comes from the CarBodyMeshes of the renderer's own engine and is set as Built rather
// than Unit, unlike the game's other shapes.
void Shapes::SetCarBody(cs::MeshRenderer& r, const CarBodyLayout& layout) {
  r.SetMesh(CarBodyMeshes::Of(r.engine()).Get(layout), cs::MeshKind::Built);
  r.SetSize(layout.size);
  r.SetOffset(layout.center);
}

// Asks the same CarBodyMeshes that SetCarBody draws from whether it holds the renderer's mesh
// data, so no flag has to be kept on the renderer.
bool Shapes::IsCarBody(const cs::MeshRenderer& r) {
  return CarBodyMeshes::Of(r.engine()).Holds(r.data());
}

void Shapes::Set(cs::MeshRenderer& r, Shape shape, glm::vec3 size, glm::vec3 offset) {
  // A cone and a tree are round: as deep as they are wide.
  const glm::vec3 round{size.x, size.y, size.x};
  switch (shape) {
    case Shape::Box:
      r.SetMesh(cs::MeshKind::Box);
      break;
    case Shape::Cylinder:
      r.SetMesh(cs::MeshKind::Cylinder);
      break;
    case Shape::Plane:
      r.SetMesh(cs::MeshKind::Plane);
      break;
    case Shape::Cone:
      r.SetMesh(Cone(), cs::MeshKind::Unit);
      // Drops the caller's depth: a size of {0.4, 0.7, 2} becomes {0.4, 0.7, 0.4}.
      size = round;
      break;
    case Shape::Tree:
      r.SetMesh(Tree(), cs::MeshKind::Unit);
      size = round;
      break;
    case Shape::Arrow:
      r.SetMesh(Arrow(), cs::MeshKind::Unit);
      break;
    case Shape::CarBody:
      SetCarBody(r, CarBodyLayout::WithoutWheels(size, offset));
      // Returns early because SetCarBody has already set size and offset from the layout; the
      // calls after the switch would overwrite them.
      return;
  }
  r.SetSize(size);
  r.SetOffset(offset);
}

}  // namespace curbside
