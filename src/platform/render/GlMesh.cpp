/*
 * Uploads a MeshData once into GL buffers and draws it, alone or instanced. The constructor
 * records attributes and index buffer in one vertex array, so a plain draw only binds that array.
 * Instanced draws borrow further attributes from an InstanceBuffer for the length of the call. The
 * bounds are worked out once, at upload.
 */
#include "platform/render/GlMesh.h"

#include <algorithm>
#include <cstddef>

#include <epoxy/gl.h>

#include "platform/render/GpuObjects.h"

namespace cs {

GlMesh::GlMesh(const MeshData& data) : count_(static_cast<int>(data.indices.size())) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  GpuObjects::Made(3);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it is made while vao_ is bound; the draws then pass
  // a null offset into it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, paint)));
  // The same indices read both vertex buffers, so surface points are uploaded only when there is
  // one per vertex; otherwise surfaceVbo_ stays 0 and ownFrame() is false.
  if (!data.surface.empty() && data.surface.size() == data.vertices.size()) {
    glGenBuffers(1, &surfaceVbo_);
    GpuObjects::Made();
    glBindBuffer(GL_ARRAY_BUFFER, surfaceVbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.surface.size() * sizeof(SurfacePoint)),
                 data.surface.data(), GL_STATIC_DRAW);
    const auto surfaceStride = static_cast<GLsizei>(sizeof(SurfacePoint));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, surfaceStride,
                          reinterpret_cast<const void*>(offsetof(SurfacePoint, position)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, surfaceStride,
                          reinterpret_cast<const void*>(offsetof(SurfacePoint, normal)));
  }
  glBindVertexArray(0);
  if (!data.vertices.empty()) {
    glm::vec3 lo(data.vertices.front().position), hi(lo);
    for (const MeshVertex& v : data.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    centre_ = (lo + hi) * 0.5f;
    halfSize_ = (hi - lo) * 0.5f;
    // Reaches to the farthest vertex, not the box corner: points at 1 and -1 on each axis give
    // half size (1, 1, 1) but radius 1, not 1.73.
    for (const MeshVertex& v : data.vertices)
      radius_ = std::max(radius_, glm::length(v.position - centre_));
  }
}

GlMesh::~GlMesh() {
  // Freed and counted only if made, so the count matches the constructor's.
  if (surfaceVbo_) {
    glDeleteBuffers(1, &surfaceVbo_);
    GpuObjects::Freed();
  }
  glDeleteBuffers(1, &ibo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  GpuObjects::Freed(3);
}

void GlMesh::Draw() const {
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
}

void GlMesh::DrawInstances(const InstanceBuffer& buffer, InstanceBuffer::Layout layout,
                           std::size_t first, int count) const {
  glBindVertexArray(vao_);
  // Attach changes the bound vertex array, so the bind comes first; without the Detach below, a
  // later Draw() would still read instance values.
  buffer.Attach(layout, first);
  glDrawElementsInstanced(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr, count);
  InstanceBuffer::Detach(layout);
}

}  // namespace cs
