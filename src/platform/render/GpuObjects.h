#pragma once
// A count of the GL objects the renderer's parts hold (meshes, programs,
// textures, frame buffers): each part counts what it makes and what it frees,
// so a test or a benchmark can see that a scene's objects go with it and the
// count stays flat across scene loads. Main thread only, like GL itself.
namespace cs {

class GpuObjects {
 public:
  static void Made(int n = 1);
  static void Freed(int n = 1);
  // GL objects made and not yet freed, in this process.
  static int Live();
};

}  // namespace cs
