#pragma once
// A visible shape on an object: a mesh, its size in the object's local
// space, a material and whether it casts a shadow. Headless runs keep the
// data only. Where a renderer draws, the shape is an instance in the
// RenderServer from when it is active and enabled until it is not: it
// registers then, and every setter below tells the server of the change,
// so the renderer never looks for shapes or their changes itself.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/Registered.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/MeshData.h"

namespace cs {

class RenderServer;

enum class MeshKind : std::uint8_t {
  Box,       // centred box of `size`
  Cylinder,  // axis along local X (discs, drums), diameter size.y, width size.x
  Plane,     // flat quad of size.x by size.z (marks); casts no shadow
  Unit,      // data() within the unit cube about the origin, scaled to `size`
             // like the shapes above
  Built,     // data()'s own vertices in local metres, moved by `offset`, not
             // scaled; `size` is the frame its pattern is painted for
};

class MeshRenderer : public Registered<MeshRenderer> {
 public:
  MeshKind mesh() const { return mesh_; }
  // The vertices of a Unit or Built mesh (null for the engine's shapes),
  // shared by every renderer that shows the same shape. The renderer
  // uploads them once and frees the copy on the GPU once the last renderer
  // holding the data has gone.
  const std::shared_ptr<const MeshData>& data() const { return data_; }
  // One of the engine's own shapes: Box, Cylinder or Plane.
  void SetMesh(MeshKind shape);
  // Mesh data drawn as `kind`: Unit (scaled to the size) or Built (as built).
  void SetMesh(std::shared_ptr<const MeshData> data, MeshKind kind);

  glm::vec3 size() const { return size_; }
  void SetSize(glm::vec3 size);
  glm::vec3 offset() const { return offset_; }  // local centre
  void SetOffset(glm::vec3 offset);
  const Material& material() const { return material_; }
  void SetMaterial(Material material);
  // The builder's choice; on by default.
  bool castShadow() const { return castShadow_; }
  void SetCastShadow(bool cast);
  // Whether it casts: castShadow, except for a Plane and a see-through
  // material, whose shadows the renderer does not draw.
  bool casts() const { return castShadow_ && mesh_ != MeshKind::Plane && !material_.translucent(); }

 protected:
  void JoinRegistries() override;
  void LeaveRegistries() override;

 private:
  friend class RenderServer;
  // Tells the server this shape registered with of a change.
  void Changed();

  MeshKind mesh_ = MeshKind::Box;
  std::shared_ptr<const MeshData> data_;
  glm::vec3 size_{1.0f};
  glm::vec3 offset_{0.0f};
  Material material_;
  bool castShadow_ = true;
  RenderServer* server_ = nullptr;  // while registered with one
};

}  // namespace cs
