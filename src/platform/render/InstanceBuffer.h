#pragma once
// A GL array buffer of per-instance values, filled anew each time it is
// used (the old storage orphaned, so the driver never waits for draws that
// still read it), for instanced drawing: one draw call draws every instance
// of a mesh or quad that shares a program. A layout names the attribute
// locations one instance feeds, in order, stepping once per instance, on
// the vertex array bound while attached. Lives while its GL context is
// current; the renderer, the shadow map and the UI renderer own one each.
#include <cstddef>
#include <span>

namespace cs {

class InstanceBuffer {
 public:
  struct Attribute {
    unsigned location;
    int floats;  // 1..4
  };
  using Layout = std::span<const Attribute>;
  // The model matrix alone (16 floats, locations 5..8): the depth program.
  static Layout ModelLayout();
  // The lit program's per-object values: the model matrix (16, 5..8), the
  // normal matrix (9, 9..11), size and shininess (4, 12), colour (4, 13),
  // pattern colour and period (4, 14), the stretch's clip plane (4, 15).
  static Layout LitLayout();
  static constexpr std::size_t kModelFloats = 16;
  static constexpr std::size_t kLitFloats = 16 + 9 + 4 + 4 + 4 + 4;
  // Floats one instance of `layout` takes.
  static std::size_t FloatsOf(Layout layout);

  InstanceBuffer();
  ~InstanceBuffer();
  InstanceBuffer(const InstanceBuffer&) = delete;
  InstanceBuffer& operator=(const InstanceBuffer&) = delete;

  // Replaces the contents with `count` floats.
  void Fill(const float* data, std::size_t count);
  // Points the bound vertex array's attributes of `layout` at the instances
  // from `first` on, one step per instance.
  void Attach(Layout layout, std::size_t first) const;
  // Turns those attributes back into constants (glVertexAttrib) on the bound
  // vertex array, as the other programs expect.
  static void Detach(Layout layout);

 private:
  unsigned vbo_ = 0;
  std::size_t capacity_ = 0;  // bytes of storage
};

}  // namespace cs
