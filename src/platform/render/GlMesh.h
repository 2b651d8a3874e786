#pragma once
// A mesh uploaded to the GPU: vertex array, vertex and index buffers of a
// MeshData (position, normal, paint). Lives while its GL context is current;
// the renderer owns it.
#include <cstdint>

#include "platform/mesh/MeshFactory.h"

namespace cs {

class GlMesh {
 public:
  explicit GlMesh(const MeshData& data);
  ~GlMesh();
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  void Draw() const;
  int indexCount() const { return count_; }

 private:
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  int count_ = 0;
};

}  // namespace cs
