#include "kit/Shapes.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "kit/CarMeshes.h"
#include "kit/PropMeshes.h"
#include "platform/mesh/MeshRenderer.h"

namespace curbside {

namespace {

std::shared_ptr<const cs::MeshData> Share(cs::MeshData data) {
  return std::make_shared<const cs::MeshData>(std::move(data));
}

// The car bodies made so far, by layout; an entry whose mesh no renderer
// holds any more is dropped when the next body is made.
std::vector<std::pair<CarBodyLayout, std::weak_ptr<const cs::MeshData>>>& Bodies() {
  static std::vector<std::pair<CarBodyLayout, std::weak_ptr<const cs::MeshData>>> bodies;
  return bodies;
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

std::shared_ptr<const cs::MeshData> Shapes::CarBody(const CarBodyLayout& layout) {
  auto& bodies = Bodies();
  for (const auto& [l, kept] : bodies)
    if (l == layout)
      if (auto mesh = kept.lock()) return mesh;
  std::erase_if(bodies, [](const auto& b) { return b.second.expired(); });
  cs::MeshData data = CarMeshes::Body(layout);
  for (auto& v : data.vertices) v.position -= layout.center;
  auto mesh = Share(std::move(data));
  bodies.emplace_back(layout, mesh);
  return mesh;
}

void Shapes::SetCarBody(cs::MeshRenderer& r, const CarBodyLayout& layout) {
  r.SetMesh(CarBody(layout), cs::MeshKind::Built);
  r.SetSize(layout.size);
  r.SetOffset(layout.center);
}

bool Shapes::IsCarBody(const cs::MeshRenderer& r) {
  if (!r.data()) return false;
  for (const auto& body : Bodies())
    if (body.second.lock() == r.data()) return true;
  return false;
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
      return;
  }
  r.SetSize(size);
  r.SetOffset(offset);
}

}  // namespace curbside
