#pragma once
// The windowed game's forward renderer: every instance of the RenderServer
// (one per active, enabled MeshRenderer) lit by a low sun and a sky/ground
// ambient, a sky gradient behind, distance fog, the wheels of each vehicle
// with a VehicleLook (turning and steering as its VehicleController
// reports), the sun's shadows (ShadowMap) and a soft contact blob under
// each vehicle, then every active Canvas tree on top (UiRenderer). The
// camera is the FollowCamera's Transform; without one only the sky and the
// UI are drawn.
//
// A frame reads the server's instance list, the registries of the vehicles,
// shadow groups and world looks, and nothing else: the shapes tell the
// server of their changes, the server keeps their world poses and groups,
// and this renderer keeps per instance what it made of them (the GPU mesh,
// the model matrix and the bounds) until the instance's version or pose
// moves on. A vehicle's ground, for its blob and its shadow, is where its
// wheels touch (VehicleController::GroundUnder); a vehicle with no wheel
// on the ground has neither.
//
// World axes are the engine's: +X right, +Y up, +Z forward (left-handed,
// like the Transform's Euler convention), so the view mirrors Z into GL's
// right-handed eye space.
//
// Each material is drawn with the pattern it names (Material::pattern: grain,
// panels, stripes, chequer, lanes, outline...) in its own colours and sizes;
// the renderer never looks at a material's name. An Outline material, or
// one with alpha below 1, is drawn see-through after the solid ones.
//
// An engine subsystem: Render draws into the window's back buffer each frame
// (the loop swaps). Needs the window's GL context current for its whole life.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/EngineSubsystem.h"
#include "platform/mesh/MeshData.h"
#include "platform/mesh/RenderServer.h"

namespace cs {

class Engine;
class GlMesh;
class InstanceBuffer;
class MeshRenderer;
class ProgramCache;
class Shader;
class ShadowGroup;
class VehicleController;
class VehicleLook;
class ShadowMap;
class FileSource;
class UiRenderer;
class Window;

class Renderer : public EngineSubsystem {
 public:
  // Adds a renderer for `window` to the engine; `assetDir` is searched for
  // fonts and pictures before the system's fonts. With `programCache` (a
  // folder, see ProgramCache) the linked programs are kept there for the
  // next run and taken from there when kept before.
  static Renderer& Install(Engine& engine, Window& window, std::string assetDir = "",
                           std::filesystem::path programCache = {});
  // Fonts and pictures are read from `files` (the engine's, by Install).
  Renderer(Window& window, std::shared_ptr<const FileSource> files, std::string assetDir,
           std::filesystem::path programCache = {});
  ~Renderer() override;

  // Look of the world: each frame takes them from the scene's active
  // WorldLook, or its defaults when there is none.
  glm::vec3 skyZenith{0.30f, 0.52f, 0.86f};
  glm::vec3 skyHorizon{0.74f, 0.84f, 0.94f};
  glm::vec3 sunDirection{0.45f, 0.75f, -0.35f};  // towards the sun
  glm::vec3 sunColor{1.0f, 0.95f, 0.86f};
  float fogDensity = 0.0042f;  // 1/m, squared-exponential fog
  float fieldOfView = 60.0f;   // degrees, vertical
  // The share of the window's resolution the 3D view is drawn at (0.25..1),
  // scaled up under the full-resolution interface: for slow machines.
  float renderScale = 1.0f;
  // Whether the sun casts real shadows (a shadow map following the camera's
  // focus). On by default; off (for the slowest machines: on Mesa's software
  // renderer they cost about 5% of the frame rate and 0.9 ms of the 99th
  // percentile frame) leaves a soft blob under each vehicle.
  bool shadows = true;
  // Whether the engine's Render pass draws; a loop that draws between game
  // steps itself (uncapped) turns it off and calls DrawFrame.
  bool drawInStep = true;
  // Whether the stretches of long shapes are cut by clip distances (set
  // where the context has them: desktop GL, ES with
  // GL_EXT_clip_cull_distance), else in the fragment stage, as on ES 3.0
  // phones without them; those need programs of their own for the
  // stretches. Either way draws the same picture; turn it off to see.
  bool clipDistances = true;

  // Whether the shaders built; a renderer that failed draws nothing.
  bool ok() const { return ok_; }
  // Builds the program of every material look the context can draw now
  // (they are otherwise built on first use); false when one fails, with a
  // log line naming it.
  bool BuildAllLooks();

  // Draws one frame now (what Render does; the loop calls it again to
  // capture the last frame).
  void DrawFrame(Engine& engine);
  void Render(Engine& engine) override;
  void EndFrame(Engine& engine) override;

  // The back buffer's pixels after DrawFrame: RGB, 8 bits a channel, rows
  // from the top.
  std::vector<std::uint8_t> ReadPixels(glm::ivec2& size) const;

  struct Stats {
    int objects = 0;         // MeshRenderers drawn
    int culled = 0;          // outside the view
    int drawCalls = 0;       // 3D and UI
    int shadowCasters = 0;   // drawn into the shadow map
    int shadowDrawings = 0;  // 1 when the map was drawn this frame
    int shadowLookups = 0;   // shapes drawn reading the map
    // Of the server's instances: those whose pose was read again this frame
    // (their Transform or a parent moved) and whose shadow group was looked
    // for (new, moved to another parent, or a group came or went above).
    int posesRead = 0;
    int groupsFound = 0;
  };
  const Stats& lastFrame() const { return stats_; }
  // The median of drawCalls over every frame drawn so far (0 before the
  // first), for a run's summary: counted in a histogram of a few entries.
  int MedianDrawCalls() const;
  // The programs kept between runs (null without a cache folder).
  const ProgramCache* programCache() const { return programs_.get(); }
  // Times every GPU object was made again because the window's GL context
  // was lost (Window::contextResets): programs, meshes, textures, text,
  // the shadow map and the off-screen target, from what the engine holds
  // (the server's instances, the mesh data, the UI's pictures and texts).
  int gpuRemakes() const { return gpuRemakes_; }

 private:
  struct Pass;
  struct LitProgram;
  struct Batch;
  // The lit program of a variant (LitVariant: pattern, lighting, shadow
  // lookup, clipped or whole), built on first use.
  LitProgram& Lit(int variant);
  // The off-screen target of a scaled 3D view, made or resized to `size`
  // and bound; false (and nothing bound) when the driver refuses it.
  bool BindSceneTarget(glm::ivec2 size);
  void ReleaseSceneTarget();
  // Gathers what the view sees and what casts into the sun's box round
  // `focus` moved by `ahead` (world metres), and fits the box.
  void CollectWorld(Engine& engine, const glm::mat4& viewProj, glm::vec3 eye, glm::vec3 focus,
                    glm::vec3 ahead, Pass& pass);
  // Lays the moving shapes of `group` (a vehicle's, a figure's) flat along
  // the sun onto the ground plane through `ground` across `normal` (world),
  // with a soft edge when `soft`.
  void AddProjection(const ShadowGroup* group, glm::vec3 ground, glm::vec3 normal,
                     glm::vec3 skyAmbient, Pass& pass, bool soft) const;
  // The stretches the long opaque shape `index` of the pass is drawn in,
  // each reading the map only where a caster may shade it: the first in its
  // place, the others into the pass's stretches; nothing changes when one
  // drawing of it will do.
  void SplitByShade(std::size_t index, Pass& pass) const;
  void DrawShadowMap(const Pass& pass);
  void DrawWorld(Pass& pass, const glm::mat4& viewProj, glm::vec3 eye);
  // Groups the pass's opaque items (sorted by look and mesh, the batches
  // near to far) or its see-through ones (in their order, neighbours alike
  // joined) into `out`, and appends their instances to instanceFloats_.
  void BuildBatches(Pass& pass, bool opaque, std::vector<Batch>& out);
  // The light a surface facing up gets from the sky.
  glm::vec3 SkyAmbient() const;
  // The GPU copy of mesh data (a Unit or Built renderer's, a vehicle's
  // wheels), uploaded on first use.
  const GlMesh& BuiltMesh(const std::shared_ptr<const MeshData>& data);
  // Frees the copies whose data no renderer holds any more.
  void SweepBuiltMeshes();
  // The GL objects the renderer keeps for its life (programs, the unit
  // meshes, the sky's vertex array), and everything GL it holds at all.
  void MakeGpuObjects();
  void FreeGpuObjects();
  // After a lost context: everything GL freed, then made again as needed.
  void RemakeGpuObjects();

  Window& window_;
  bool ok_ = false;
  std::unique_ptr<ProgramCache> programs_;  // first: every program below may come from it
  std::vector<std::unique_ptr<LitProgram>> litPrograms_;
  std::unique_ptr<Shader> sky_;
  std::unique_ptr<Shader> shadow_, flatShadow_;
  std::unique_ptr<GlMesh> box_, cylinder_, plane_, shadowQuad_;
  struct Built {
    std::weak_ptr<const MeshData> data;  // expired: no renderer shows it any more
    const MeshData* key;
    std::unique_ptr<GlMesh> mesh;
  };
  std::vector<Built> built_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<ShadowMap> shadowMap_;  // while shadows are on
  // What this renderer made of a server instance (by its id): its GPU mesh
  // (null: nothing to draw), model matrix, the frame its pattern is painted
  // in and a sphere round it, as of the instance's version and pose.
  static constexpr std::uint64_t kRemade = ~0ull;  // a version no instance has
  struct Slot {
    std::uint64_t version = 0;
    std::uint64_t poseVersion = 0;
    const GlMesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    glm::vec3 size{0.0f};
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    bool ownFrame = false;
  };
  void Prepare(const RenderServer::Instance& in, Slot& slot);
  std::vector<Slot> slots_;
  // This frame's vehicles with their looks (null: no wheels drawn) and the
  // shadow groups whose shapes move (sorted), kept to reuse their memory.
  struct Vehicle {
    const VehicleController* controller;
    const VehicleLook* look;
  };
  std::vector<Vehicle> vehicles_;
  std::vector<const ShadowGroup*> movingGroups_;
  // Every lit item's per-object values of the frame, uploaded once, and the
  // batches drawn from them (kept to reuse their memory; the floats are
  // reused for the flat shadows once the lit ones are in their buffer).
  std::unique_ptr<InstanceBuffer> litInstances_;
  std::unique_ptr<InstanceBuffer> flatInstances_;  // the moving shapes' flattened shadows
  std::vector<float> instanceFloats_;
  std::vector<Batch> opaqueBatches_, transparentBatches_;
  unsigned emptyVao_ = 0;
  unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  glm::ivec2 sceneSize_{0};
  long long frame_ = 0;
  int contextResets_ = 0;  // the window's count when the GPU objects were made
  int gpuRemakes_ = 0;
  Stats stats_;
  std::map<int, std::int64_t> drawCallFrames_;  // draw calls -> frames that took them
};

}  // namespace cs
