/*
 * Holds per-instance floats in one GL buffer and points vertex attributes at them. Fill replaces
 * the contents, Attach sets up the bound vertex array for a draw, and Detach undoes that with the
 * same layout.
 */
#include "platform/render/InstanceBuffer.h"

#include <epoxy/gl.h>

#include "platform/render/GpuObjects.h"

namespace cs {

namespace {

// A matrix takes one location per column. The four model columns stay first because ModelLayout()
// takes just that prefix.
constexpr InstanceBuffer::Attribute kLit[] = {{5, 4},  {6, 4},  {7, 4},  {8, 4},  {9, 3}, {10, 3},
                                              {11, 3}, {12, 4}, {13, 4}, {14, 4}, {15, 4}};

}  // namespace

InstanceBuffer::Layout InstanceBuffer::ModelLayout() {
  return Layout(kLit, 4);
}

InstanceBuffer::Layout InstanceBuffer::LitLayout() {
  return Layout(kLit);
}

std::size_t InstanceBuffer::FloatsOf(Layout layout) {
  std::size_t n = 0;
  for (const Attribute& a : layout) n += static_cast<std::size_t>(a.floats);
  return n;
}

InstanceBuffer::InstanceBuffer() {
  glGenBuffers(1, &vbo_);
  GpuObjects::Made();
}

InstanceBuffer::~InstanceBuffer() {
  glDeleteBuffers(1, &vbo_);
  GpuObjects::Freed();
}

void InstanceBuffer::Fill(const float* data, std::size_t count) {
  const std::size_t bytes = count * sizeof(float);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Fresh storage each time: grown to the largest fill so far and a half,
  // so a steady scene asks for the same size every frame.
  if (bytes > capacity_) capacity_ = bytes + bytes / 2;
  // A first fill of 1000 bytes allocates 1500; a later 1200 keeps that size, and 1600 raises it to
  // 2400.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void InstanceBuffer::Attach(Layout layout, std::size_t first) const {
  const std::size_t floats = FloatsOf(layout);
  const auto stride = static_cast<GLsizei>(floats * sizeof(float));
  // Counts whole instances of this layout, so the data must be packed the same way: a lit instance
  // is 41 floats, 164 bytes, and instance 2 starts at byte 328.
  std::size_t offset = first * floats * sizeof(float);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  for (const Attribute& a : layout) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.floats, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(a.location, 1);
    offset += static_cast<std::size_t>(a.floats) * sizeof(float);
  }
  // Each attribute pointer has already captured vbo_, so unbinding here does not disturb them.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void InstanceBuffer::Detach(Layout layout) {
  for (const Attribute& a : layout) {
    glVertexAttribDivisor(a.location, 0);
    glDisableVertexAttribArray(a.location);
  }
}

}  // namespace cs
