#pragma once
// The sun's shadow map: a depth texture drawn from the sun over a square box
// that follows the camera's focus (the car), read by the lit shader through a
// comparison sampler: through a linear one (four comparisons blended, 2x2
// percentage-closer filtering), or the nearest texel's one comparison (Bind
// offers both; the game's renderer reads every surface, the ground too,
// through the linear one, as the nearest texel shows its steps). On Mesa's
// software rasteriser the four cost about 14% of a frame's raster if every
// surface takes them, the one about 5%.
//
// The box is fitted round a point ahead of the focus, so more of what the
// camera sees is covered, and its centre moves in steps of whole texels of
// the light's view (kStepTexels): the sun's raster stays fixed on the world
// while the box follows the car, so shadow edges do not crawl as it drives,
// and the map is drawn again only when the box steps or what casts into it
// changes (NeedsDrawing). On a software rasteriser every drawing of the map
// is a pass of its own that all threads wait for. Only casters whose
// bounding sphere reaches into the box are drawn; receivers whose sphere
// stays outside it use programs without the lookup.
//
// Casters are drawn back faces only (front faces culled): the depth stored is
// the far side of each closed shape, so a lit face never compares against
// itself (no acne); a small slope-scaled offset and the receiver's normal
// offset (uNormalOffset, metres) cover faces seen edge-on by the sun.
//
// Lives while its GL context is current; the renderer owns it and frees it
// with the context's other objects (counted by GpuObjects).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace cs {

class GlMesh;
class InstanceBuffer;
class Shader;

class ProgramCache;

class ShadowMap {
 public:
  // `resolution` texels square over a box `halfExtent` metres each side of
  // its centre; casters up to `depthRange` metres towards or away from the
  // sun from the centre are kept.
  // Its depth program comes from `programs` when given (see ProgramCache).
  ShadowMap(int resolution, float halfExtent, float depthRange, ProgramCache* programs = nullptr);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Whether the depth texture, its frame buffer and the depth program were
  // made; a map that is not ok draws nothing and the renderer goes without.
  bool ok() const { return ok_; }

  // The box's centre moves in steps of this many texels.
  static constexpr int kStepTexels = 128;

  // Places the box round `focus` moved `ahead` (metres, world) in the
  // direction the camera looks, lit from `towardsSun`; the centre snaps to
  // steps of kStepTexels texels.
  void Fit(glm::vec3 focus, glm::vec3 ahead, glm::vec3 towardsSun);
  // Whether the map must be drawn again: never drawn, the box or the sun
  // moved since, or the casters in it (`casterKey`, a hash of their meshes
  // and poses) changed: a moving caster redraws the map that frame, so no
  // shadow lags its caster.
  bool NeedsDrawing(std::uint64_t casterKey) const;
  // Whether a sphere (world metres) reaches into the box.
  bool Reaches(glm::vec3 centre, float radius) const;

  // Begin clears the map; every AddCaster until End goes into it; End draws
  // them, one instanced call per mesh (drawCalls()), and restores the frame
  // buffer and viewport that were bound. `casterKey` is kept for
  // NeedsDrawing. `mesh` must live until End.
  void Begin(std::uint64_t casterKey);
  void AddCaster(const GlMesh& mesh, const glm::mat4& model);
  void End();
  // Whether any caster of the map as drawn may shade some point of the shape
  // (`mesh` posed by `model`): its outline seen from the sun meets a cell of
  // the box that a caster's outline meets (kCoverCells square, marked as the
  // casters are drawn, a little wider than they are, for the receivers'
  // raised lookup and the 2x2 filter). A shape it cannot shade is drawn
  // without the lookup and looks the same, for less: on a software
  // rasteriser every pixel that reads the map pays for it, whatever it finds.
  bool MayShade(const GlMesh& mesh, const glm::mat4& model) const;
  static constexpr int kCoverCells = 64;

  // World metres to the map: x, y 0..1 across the box, z the depth to
  // compare (0 at the sun's side of the box, 1 at the far side).
  const glm::mat4& worldToMap() const { return worldToMap_; }
  // One texel's width on the ground seen from the sun, metres.
  float texelSize() const { return texel_; }
  unsigned texture() const { return depth_; }
  // Binds the map for reading: to `nearestUnit` as it is (one comparison
  // with the nearest texel) and to `smoothUnit` through a linear comparison
  // sampler (four, blended: 2x2 percentage-closer filtering).
  void Bind(int nearestUnit, int smoothUnit) const;
  int resolution() const { return resolution_; }
  // Casters drawn since the last Begin, and the draw calls they took.
  int casters() const { return casters_; }
  int drawCalls() const { return drawCalls_; }

 private:
  int resolution_;
  float halfExtent_, depthRange_, texel_;
  bool ok_ = false;
  unsigned fbo_ = 0, depth_ = 0, smooth_ = 0;
  std::unique_ptr<Shader> program_;
  int viewProjLocation_ = -1;
  glm::vec3 right_{1, 0, 0}, up_{0, 1, 0}, along_{0, 0, 1};  // light's axes
  glm::vec3 centre_{0.0f};  // box centre in light coordinates (snapped)
  glm::mat4 lightViewProj_{1.0f}, worldToMap_{1.0f};
  int savedFbo_ = 0;
  int savedViewport_[4] = {0, 0, 0, 0};
  int casters_ = 0;
  int drawCalls_ = 0;
  // The casters added since Begin, drawn at End grouped by mesh.
  struct Caster {
    const GlMesh* mesh;
    glm::mat4 model;
  };
  std::vector<Caster> queued_;
  std::vector<float> models_;  // their matrices in drawing order, kept for the memory
  std::unique_ptr<InstanceBuffer> instances_;
  // The cells of the box that casters' outlines meet, a bit per cell: row v
  // (the light's up axis), bit u (its right axis).
  std::uint64_t cover_[kCoverCells] = {};
  // The cells of the drawn box that the shape's outline seen from the sun,
  // widened by `margin` metres, may meet, a row of bits per row of cells;
  // rows `first`..`last` are set, false when it misses the box.
  bool Outline(const GlMesh& mesh, const glm::mat4& model, float margin,
               std::uint64_t (&rows)[kCoverCells], int& first, int& last) const;
  // What the map holds: drawn at all, for which box and casters, when.
  bool drawn_ = false;
  glm::vec3 drawnCentre_{0.0f}, drawnAlong_{0.0f};
  std::uint64_t drawnKey_ = 0;
};

}  // namespace cs
