/*
 * Stores a shape's looks and reports each change to the render server it is registered with.
 * Joining offers the shape to the engine's server if there is one; leaving withdraws it.
 */
#include "platform/mesh/MeshRenderer.h"

#include <utility>

#include "platform/mesh/RenderServer.h"

namespace cs {

void MeshRenderer::SetMesh(MeshKind shape) {
  mesh_ = shape;
  // Lets go of earlier mesh data, which the engine's own shapes do not use.
  data_.reset();
  Changed();
}

void MeshRenderer::SetMesh(std::shared_ptr<const MeshData> data, MeshKind kind) {
  mesh_ = kind;
  data_ = std::move(data);
  Changed();
}

void MeshRenderer::SetSize(glm::vec3 size) {
  size_ = size;
  Changed();
}

void MeshRenderer::SetOffset(glm::vec3 offset) {
  offset_ = offset;
  Changed();
}

void MeshRenderer::SetMaterial(Material material) {
  material_ = std::move(material);
  Changed();
}

void MeshRenderer::SetCastShadow(bool cast) {
  castShadow_ = cast;
  Changed();
}

void MeshRenderer::Changed() {
  // Without a server the setters just store their values.
  if (server_) server_->Changed(*this);
}

void MeshRenderer::JoinRegistries() {
  Registered<MeshRenderer>::JoinRegistries();
  if (RenderServer* server = RenderServer::Find(engine())) server->Add(*this);
}

void MeshRenderer::LeaveRegistries() {
  // Undoes the steps of joining in reverse order.
  if (server_) server_->Remove(*this);
  Registered<MeshRenderer>::LeaveRegistries();
}

}  // namespace cs
