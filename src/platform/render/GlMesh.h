#pragma once
// A mesh uploaded to the GPU: vertex array, vertex and index buffers of a
// MeshData (position, normal, paint), and a second vertex buffer for its
// surface points when it has them. Lives while its GL context is current;
// the renderer owns it.
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/mesh/MeshFactory.h"
#include "platform/render/InstanceBuffer.h"

namespace cs {

class GlMesh {
 public:
  explicit GlMesh(const MeshData& data);
  ~GlMesh();
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  void Draw() const;
  // Draws `count` copies in one call, each with the per-object values of
  // its instance in `buffer` from `first` on.
  void DrawInstances(const InstanceBuffer& buffer, InstanceBuffer::Layout layout, std::size_t first,
                     int count) const;
  int indexCount() const { return count_; }
  // Whether its vertices carry their own pattern frame (MeshData::surface).
  bool ownFrame() const { return surfaceVbo_ != 0; }
  // A sphere round its vertices, in the mesh's own metres, and the half size
  // of the box round them about the same centre.
  glm::vec3 boundsCentre() const { return centre_; }
  float boundsRadius() const { return radius_; }
  glm::vec3 boundsHalfSize() const { return halfSize_; }

 private:
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, surfaceVbo_ = 0;
  int count_ = 0;
  glm::vec3 centre_{0.0f}, halfSize_{0.0f};
  float radius_ = 0.0f;
};

}  // namespace cs
