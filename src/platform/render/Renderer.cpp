#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <tuple>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/desktop/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/mesh/GroundShadow.h"
#include "platform/mesh/MeshFactory.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/mesh/VehicleLook.h"
#include "platform/mesh/WorldLook.h"
#include "platform/physics/FollowCamera.h"
#include "platform/physics/VehicleController.h"
#include "platform/render/GlMesh.h"
#include "platform/render/GpuObjects.h"
#include "platform/render/InstanceBuffer.h"
#include "platform/render/ProgramCache.h"
#include "platform/render/Shader.h"
#include "platform/render/ShaderCode.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/UiRenderer.h"

namespace cs {

namespace {

// Planes of the view volume (Gribb & Hartmann), for sphere tests.
struct Frustum {
  std::array<glm::vec4, 6> planes;
  explicit Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& p : planes) p /= glm::length(glm::vec3(p));
  }
  bool Sees(glm::vec3 c, float r) const {
    for (const auto& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

// An object's pose and size for the lit vertex shader (see kLitVertex).
void SetObjectAttributes(const glm::mat4& model, glm::vec3 size, float shininess) {
  for (int c = 0; c < 4; ++c) glVertexAttrib4fv(5 + c, glm::value_ptr(model[c]));
  const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
  for (int c = 0; c < 3; ++c) glVertexAttrib3fv(9 + c, glm::value_ptr(normal[c]));
  glVertexAttrib4f(12, size.x, size.y, size.z, shininess);
}

// How a surface reads the sun's shadow: not at all (outside the map's box),
// or through the linear filter's four comparisons, whole (the ground) or in
// stretches where casters reach (everything else). The ground once took the
// nearest texel alone, for a twentieth of the raster's time less, but its
// shadows then showed every texel's step, a stair-step beside the car and
// broken stripes under the parked cars.
enum ShadowLookup { kNoShadow = 0, kGroundShadow = 1, kSmoothShadow = 2 };

// How a lit program cuts the stretches of long shapes: not at all (whole
// shapes only), in the fragment stage (a test and a discard: only the
// stretches pay for them), or by clip distances (every lit shape, clipped
// or not: one program for both, as they cost nothing per pixel).
enum ClipMode { kWhole = 0, kCutInShader = 1, kCutByClipDistances = 2 };

// Which lit program draws a material: one per pattern and lighting, each
// with each shadow lookup (unlit surfaces never take one) and clip mode.
int LitVariant(const Material& m, int lookup, int clip = kWhole) {
  const int lighting = m.emissive ? 0 : (m.shininess > 0.0f ? 2 : 1);
  const int look =
      (static_cast<int>(m.pattern) * 3 + lighting) * 3 + (lighting > 0 ? lookup : kNoShadow);
  return look * 3 + clip;
}

// The lit stages' defines of the shadow coordinates and a clip mode.
std::string LitDefines(bool shadowed, int clip) {
  return std::string("#define SHADOWS ") + (shadowed ? "1" : "0") + "\n#define CLIPPED " +
         (clip != kWhole ? "1" : "0") + "\n#define CLIP_DISTANCES " +
         (clip == kCutByClipDistances ? "1" : "0") + "\n";
}

// The sun's shadow map: 1024 texels over a box 90 m across (about 9 cm a
// texel), centred 30 m ahead of the focus, so it covers from 15 m behind the
// target to 75 m ahead; casters up to 150 m towards or away from the sun.
constexpr int kShadowResolution = 1024;
constexpr float kShadowHalfExtent = 45.0f;
constexpr float kShadowAhead = 30.0f;
constexpr float kShadowDepthRange = 150.0f;
// The texture unit the lit programs read the shadow map from (the UI uses 0).
constexpr int kShadowUnit = 1;
constexpr int kSmoothShadowUnit = 2;  // the same map through a linear sampler
// A moving shape's flattened shadow is drawn this many times, shifted by
// kSoftShadowReach metres times each offset (a rotated square across the
// ground), for a soft edge about 12 cm wide.
constexpr int kSoftShadowTaps = 4;
constexpr float kSoftShadowReach = 0.06f;
constexpr glm::vec3 kSoftShadowOffsets[kSoftShadowTaps] = {
    {1.0f, 0.0f, 0.35f}, {-0.35f, 0.0f, 1.0f}, {-1.0f, 0.0f, -0.35f}, {0.35f, 0.0f, -1.0f}};
// The blob's share of its strength when the sun casts real shadows: what is
// left is the contact darkening right under the vehicle.
constexpr float kContactBlob = 0.5f;
// How far from a figure's origin its shapes reach (metres): a figure whose
// origin is further outside the sun's box lays no shadow in it.
constexpr float kFigureReach = 2.5f;
// A long shape that casters shade in places (a long deck under a beam) is
// drawn in stretches of about this many metres along its longest axis, at
// most kMaxStretches, each reading the map or not as casters reach it.
constexpr float kStretch = 6.0f;
constexpr int kMaxStretches = 64;
// How far a stretch that reads the map reaches into its neighbours (metres).
constexpr float kStretchOverlap = 0.02f;
// The light from below that a surface facing down gets (the sky's, facing
// up, comes from the sky's colour: SkyAmbient).
constexpr glm::vec3 kGroundAmbient{0.30f, 0.30f, 0.26f};

}  // namespace

struct Renderer::LitProgram {
  std::unique_ptr<Shader> shader;
  int edgeColor = -1, edge = -1, marked = -1, ownFrame = -1;
  int ownFrameValue = -1;  // what uOwnFrame holds: set only when it changes
  long long frame = -1;    // the frame whose shared uniforms it holds
};

struct Renderer::Pass {
  struct Item {
    const GlMesh* mesh;
    glm::mat4 model;
    glm::vec3 size;
    const Material* material;
    float distance;
    bool ownFrame;
    int shadow;  // ShadowLookup: reaches into the shadow map's box, and how near
    // A stretch of a long shape (SplitByShade): its mesh coordinate along
    // one axis, times clip.xyz plus clip.w, is 0..2 over the stretch.
    bool clipped = false;
    glm::vec4 clip{0.0f, 0.0f, 0.0f, 1.0f};
  };
  struct Caster {
    const GlMesh* mesh;
    glm::mat4 model;
  };
  struct Blob {
    glm::mat4 model;
    float strength;
  };
  // A shape that moves every frame with its shadow group (a vehicle's body,
  // parts and wheels; a figure's limbs). It casts by projection onto the
  // ground under its group instead of through the map, which then stays as
  // it is while only these shapes move.
  struct MovingPart {
    const ShadowGroup* owner;
    const GlMesh* mesh;
    glm::mat4 model;
  };
  // Where the moving parts of one group are flattened to.
  struct Projection {
    const ShadowGroup* owner;
    glm::mat4 flatten;  // along the sun onto the owner's ground plane
    glm::vec3 shade;    // what that ground keeps of its light in shadow
    bool soft;          // laid with a soft edge (a vehicle's; a figure's is small)
  };
  struct Flat {
    const GlMesh* mesh;
    glm::mat4 model;  // the shape flattened onto the ground along the sun
    glm::vec3 shade;  // what the ground keeps of its light: the sky's share
    bool soft;
  };
  std::vector<Item> opaque;
  std::vector<Item> transparent;
  std::vector<Item> stretches;  // of long opaque shapes, joining `opaque` once made
  std::vector<Caster> casters;  // into the shadow map, in or out of the view
  std::vector<Blob> blobs;
  std::vector<MovingPart> movingParts;
  std::vector<Projection> projections;
  std::vector<Flat> flatShadows;
  std::uint64_t casterKey = 1469598103934665603ull;  // FNV-1a of the casters
  bool shadows = false;                              // the shadow map is read this frame
};

// A run of items drawn in one instanced call: `count` instances from
// `first` in the renderer's instance buffer, all like `item`.
struct Renderer::Batch {
  const Pass::Item* item;
  std::size_t first;
  int count;
};

namespace {

// The lane marks of a Lanes material as numbers, to order materials by
// (the pattern's uniforms are set once per batch).
std::array<float, 9> LaneValues(const Material& m) {
  if (m.pattern != SurfacePattern::Lanes) return {};
  const LaneMarks& l = m.lanes;
  return {l.edgeColor.r, l.edgeColor.g, l.edgeColor.b,    l.edgeWidth,     l.edgePeriod,
          l.lineWidth,   l.lineInset,   l.minMarkedWidth, l.maxMarkedWidth};
}

// What items must share to be drawn in one call: the program, the mesh, the
// pattern's frame, the stretch clipping and the lane marks.
struct BatchKey {
  int variant;
  const GlMesh* mesh;
  bool ownFrame;
  bool clipped;
  std::array<float, 9> lanes;
  auto operator<=>(const BatchKey&) const = default;
};

}  // namespace

void Renderer::BuildBatches(Pass& pass, bool opaque, std::vector<Batch>& out) {
  out.clear();
  std::vector<Pass::Item>& items = opaque ? pass.opaque : pass.transparent;
  const bool group = opaque, mapRead = pass.shadows;
  auto keyOf = [mapRead](const Pass::Item& it) {
    return BatchKey{LitVariant(*it.material, mapRead ? it.shadow : kNoShadow), it.mesh, it.ownFrame,
                    it.clipped, LaneValues(*it.material)};
  };
  if (group)
    std::sort(items.begin(), items.end(), [&](const Pass::Item& a, const Pass::Item& b) {
      const auto order = keyOf(a) <=> keyOf(b);
      return order != 0 ? order < 0 : a.distance < b.distance;
    });
  for (std::size_t i = 0; i < items.size();) {
    const BatchKey key = keyOf(items[i]);
    std::size_t end = i + 1;
    while (end < items.size() && keyOf(items[end]) == key) ++end;
    out.push_back({&items[i], instanceFloats_.size() / InstanceBuffer::kLitFloats,
                   static_cast<int>(end - i)});
    for (std::size_t k = i; k < end; ++k) {
      const Pass::Item& it = items[k];
      const Material& m = *it.material;
      const glm::mat3 normal = glm::inverseTranspose(glm::mat3(it.model));
      const float* model = &it.model[0][0];
      instanceFloats_.insert(instanceFloats_.end(), model, model + 16);
      const float* n = &normal[0][0];
      instanceFloats_.insert(instanceFloats_.end(), n, n + 9);
      const float rest[16] = {
          it.size.x,        it.size.y,        it.size.z,        m.shininess,
          m.color.r,        m.color.g,        m.color.b,        m.color.a,
          m.patternColor.r, m.patternColor.g, m.patternColor.b, std::max(m.period, 1e-3f),
          it.clip.x,        it.clip.y,        it.clip.z,        it.clip.w};
      instanceFloats_.insert(instanceFloats_.end(), rest, rest + 16);
    }
    i = end;
  }
  // Near to far by each batch's nearest item.
  if (group)
    std::stable_sort(out.begin(), out.end(), [](const Batch& a, const Batch& b) {
      return a.item->distance < b.item->distance;
    });
}

Renderer& Renderer::Install(Engine& engine, Window& window, std::string assetDir,
                            std::filesystem::path programCache) {
  // Frames are drawn now, so what only they show is kept up.
  engine.SetPresentHeadless(true);
  // The shapes register with the server from now on (those live already
  // join it as it is made).
  RenderServer::Of(engine);
  return engine.AddSubsystem(std::make_unique<Renderer>(
      window, engine.application().sharedFiles(), std::move(assetDir), std::move(programCache)));
}

Renderer::Renderer(Window& window, std::shared_ptr<const FileSource> files, std::string assetDir,
                   std::filesystem::path programCache)
    : clipDistances(Shader::ClipDistancesAvailable()),
      window_(window),
      contextResets_(window.contextResets()) {
  if (!programCache.empty()) programs_ = std::make_unique<ProgramCache>(std::move(programCache));
  ui_ = std::make_unique<UiRenderer>(std::move(files), std::move(assetDir), programs_.get());
  MakeGpuObjects();
}

void Renderer::MakeGpuObjects() {
  ProgramCache* kept = programs_.get();
  litPrograms_.resize(kSurfacePatternCount * 3 * 3 * 3);
  sky_ = std::make_unique<Shader>(ShaderCode::kSkyVertex, ShaderCode::kSkyFragment, kept);
  shadow_ = std::make_unique<Shader>(LitDefines(false, kWhole) + ShaderCode::kLitVertex,
                                     ShaderCode::kBlobFragment, kept);
  flatShadow_ = std::make_unique<Shader>(ShaderCode::kFlatShadowVertex,
                                         ShaderCode::kFlatShadowFragment, kept);
  // The plain lit program stands for all: if it builds, so do the others.
  const LitProgram& plain =
      Lit(LitVariant(Material{}, kNoShadow, clipDistances ? kCutByClipDistances : kWhole));
  for (const Shader* s : {plain.shader.get(), sky_.get(), shadow_.get(), flatShadow_.get()})
    if (!s->ok()) Log::Error("renderer: {}", s->error());
  box_ = std::make_unique<GlMesh>(MeshFactory::Box());
  cylinder_ = std::make_unique<GlMesh>(MeshFactory::Cylinder());
  plane_ = std::make_unique<GlMesh>(MeshFactory::Plane());
  shadowQuad_ = std::make_unique<GlMesh>(MeshFactory::ShadowQuad());
  glGenVertexArrays(1, &emptyVao_);
  GpuObjects::Made();
  litInstances_ = std::make_unique<InstanceBuffer>();
  flatInstances_ = std::make_unique<InstanceBuffer>();
  ok_ = plain.shader->ok() && sky_->ok() && shadow_->ok() && flatShadow_->ok();
}

void Renderer::FreeGpuObjects() {
  litPrograms_.clear();
  sky_.reset();
  shadow_.reset();
  flatShadow_.reset();
  box_.reset();
  cylinder_.reset();
  plane_.reset();
  shadowQuad_.reset();
  litInstances_.reset();
  flatInstances_.reset();
  built_.clear();
  shadowMap_.reset();
  if (emptyVao_) {
    glDeleteVertexArrays(1, &emptyVao_);
    GpuObjects::Freed();
  }
  emptyVao_ = 0;
  ReleaseSceneTarget();
}

void Renderer::RemakeGpuObjects() {
  // All freed first, then made: on a context made anew the old names mean
  // nothing (their deletion is ignored), and none of the new is made yet
  // that a name of the old could hit. The looks built so far are built
  // again at once, so none is a hitch when it next shows.
  std::vector<int> built;
  for (int v = 0; v < static_cast<int>(litPrograms_.size()); ++v)
    if (litPrograms_[static_cast<std::size_t>(v)]) built.push_back(v);
  FreeGpuObjects();
  ui_->FreeGpuObjects();
  // Every slot is made again from its instance: its mesh pointed at a GPU
  // copy that is gone (no instance has this version).
  for (Slot& slot : slots_) slot = Slot{.version = kRemade};
  MakeGpuObjects();
  for (int v : built) Lit(v);
  ui_->MakeGpuObjects();
  ++gpuRemakes_;
  Log::Info("renderer: the GL context was made anew; every GPU object is made again");
}

Renderer::~Renderer() {
  FreeGpuObjects();
}

Renderer::LitProgram& Renderer::Lit(int variant) {
  auto& slot = litPrograms_[static_cast<std::size_t>(variant)];
  if (slot) return *slot;
  slot = std::make_unique<LitProgram>();
  const int clip = variant % 3;
  const int look = variant / 9;
  const int lookup = (variant / 3) % 3;
  const bool shadowed = lookup != kNoShadow;
  const std::string defines = LitDefines(shadowed, clip);
  const std::string source = defines + "#define PATTERN " + std::to_string(look / 3) +
                             "\n#define LIGHTING " + std::to_string(look % 3) + "\n" +
                             ShaderCode::kLitFragment;
  slot->shader =
      std::make_unique<Shader>(defines + ShaderCode::kLitVertex, source, programs_.get());
  if (!slot->shader->ok()) {
    Log::Error("renderer: lit program {}: {}", variant, slot->shader->error());
    return *slot;
  }
  Shader& sh = *slot->shader;
  slot->edgeColor = sh.Location("uEdgeColor");
  slot->edge = sh.Location("uEdge");
  slot->marked = sh.Location("uMarked");
  slot->ownFrame = sh.Location("uOwnFrame");
  if (shadowed) {
    sh.Use();
    sh.Set("uShadowMap", kSmoothShadowUnit);
  }
  return *slot;
}

bool Renderer::BuildAllLooks() {
  // Those that cut by clip distances only where the context has them.
  const bool clipping = Shader::ClipDistancesAvailable();
  bool all = true;
  for (int v = 0; v < static_cast<int>(litPrograms_.size()); ++v)
    if (clipping || v % 3 != kCutByClipDistances) all = Lit(v).shader->ok() && all;
  return all;
}

void Renderer::ReleaseSceneTarget() {
  if (sceneFbo_) {
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteRenderbuffers(1, &sceneColor_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    GpuObjects::Freed(3);
  }
  sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
  sceneSize_ = glm::ivec2(0);
}

bool Renderer::BindSceneTarget(glm::ivec2 size) {
  if (sceneFbo_ && sceneSize_ == size) {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    return true;
  }
  ReleaseSceneTarget();
  glGenFramebuffers(1, &sceneFbo_);
  glGenRenderbuffers(1, &sceneColor_);
  glGenRenderbuffers(1, &sceneDepth_);
  GpuObjects::Made(3);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            sceneDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Warning("renderer: no off-screen target of {}x{}; drawing at full resolution", size.x,
                 size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ReleaseSceneTarget();
    return false;
  }
  sceneSize_ = size;
  return true;
}

glm::vec3 Renderer::SkyAmbient() const {
  return glm::mix(skyZenith, glm::vec3(1.0f), 0.35f) * 0.62f;
}

const GlMesh& Renderer::BuiltMesh(const std::shared_ptr<const MeshData>& data) {
  for (auto& b : built_)
    if (b.key == data.get() && !b.data.owner_before(data) && !data.owner_before(b.data))
      return *b.mesh;
  built_.push_back({data, data.get(), std::make_unique<GlMesh>(*data)});
  return *built_.back().mesh;
}

void Renderer::SweepBuiltMeshes() {
  std::erase_if(built_, [](const Built& b) { return b.data.expired(); });
}

void Renderer::Prepare(const RenderServer::Instance& in, Slot& slot) {
  const MeshRenderer& r = *in.renderer;
  slot.version = in.version;
  slot.poseVersion = in.poseVersion;
  slot.mesh = nullptr;
  slot.ownFrame = false;
  switch (r.mesh()) {
    case MeshKind::Box:
      slot.mesh = box_.get();
      break;
    case MeshKind::Cylinder:
      slot.mesh = cylinder_.get();
      break;
    case MeshKind::Plane:
      slot.mesh = plane_.get();
      break;
    case MeshKind::Unit:
    case MeshKind::Built:
      if (r.data() && !r.data()->indices.empty()) {
        slot.mesh = &BuiltMesh(r.data());
        slot.ownFrame = slot.mesh->ownFrame();
      }
      break;
  }
  if (!slot.mesh) return;
  slot.size = r.size();
  if (r.mesh() == MeshKind::Built) {
    // As built, round the mesh's own bounds.
    slot.model = glm::translate(in.world, r.offset());
    slot.centre = glm::vec3(slot.model * glm::vec4(slot.mesh->boundsCentre(), 1.0f));
    slot.radius = slot.mesh->boundsRadius() *
                  std::max({std::abs(in.scale.x), std::abs(in.scale.y), std::abs(in.scale.z)});
  } else {
    // A unit mesh scaled to the size, in a sphere round the shape's centre.
    slot.centre = glm::vec3(in.world * glm::vec4(r.offset(), 1.0f));
    slot.radius = 0.5f * glm::length(r.size() * glm::abs(in.scale)) + 0.5f;
    slot.model =
        glm::scale(glm::translate(in.world, r.offset()), glm::max(r.size(), glm::vec3(1e-4f)));
  }
}

void Renderer::Render(Engine& engine) {
  if (drawInStep) DrawFrame(engine);
}

void Renderer::EndFrame(Engine& /*engine*/) {
  if (ui_) ui_->EndFrame();
}

void Renderer::DrawFrame(Engine& engine) {
  stats_ = {};
  if (window_.contextResets() != contextResets_) {
    contextResets_ = window_.contextResets();
    RemakeGpuObjects();
  }
  if (!ok_) return;
  ++frame_;
  SweepBuiltMeshes();
  {
    // The scene's sky, sun and fog, or the defaults when it sets none.
    static const WorldLook kDefault;
    const WorldLook* look = engine.registry<WorldLook>().First();
    if (!look) look = &kDefault;
    skyZenith = look->skyZenith;
    skyHorizon = look->skyHorizon;
    sunDirection = look->sunDirection;
    sunColor = look->sunColor;
    fogDensity = look->fogDensity;
  }
  const glm::ivec2 screen = window_.drawableSize();
  // The 3D view at a share of the resolution, scaled up under the interface.
  const float scale = std::clamp(renderScale, 0.1f, 1.0f);
  const glm::ivec2 view3d = glm::max(glm::ivec2(glm::round(glm::vec2(screen) * scale)), 1);
  FollowCamera* camera = nullptr;
  for (FollowCamera* c : engine.registry<FollowCamera>().live())
    if (!camera || c->depth > camera->depth) camera = c;
  const float aspect =
      view3d.y > 0 ? static_cast<float>(view3d.x) / static_cast<float>(view3d.y) : 1.0f;
  glm::mat4 view(1.0f), proj(1.0f);
  glm::vec3 eye(0.0f);
  // The camera as drawn: between its last two game steps when the loop
  // draws between steps (RenderServer::Blend).
  RenderServer::Pose camPose;
  if (camera && camera->isActiveAndEnabled()) {
    camPose = RenderServer::Of(engine).ViewPose(camera->transform());
    eye = camPose.position;
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), eye) * glm::mat4_cast(camPose.rotation);
    // Engine space (left-handed, +Z ahead) to GL eye space (-Z ahead).
    view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
    proj = glm::perspective(glm::radians(fieldOfView), aspect, 0.1f, 2500.0f);
  }
  const glm::vec3 sun = glm::normalize(sunDirection);

  const bool world = camera && camera->isActiveAndEnabled();
  Pass pass;
  if (world) {
    // The sun's box follows what the camera looks at: its target, or a point
    // ahead of a camera without one. It reaches further ahead than behind.
    glm::vec3 ahead = camPose.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    ahead.y = 0.0f;
    ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
    // Without a target, the focus is where the view meets the ground (y = 0),
    // at most 40 m off, or a point ahead at the ground's height.
    const GameObject* target = camera->target();
    const glm::vec3 look = camPose.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 focus = eye + ahead * 6.0f;
    focus.y = 0.0f;
    if (target)
      focus = target->transform().position();
    else if (look.y < -0.05f)
      focus = eye + look * std::min(eye.y / -look.y, 40.0f);
    CollectWorld(engine, proj * view, eye, focus, ahead * kShadowAhead, pass);
    if (pass.shadows) {
      DrawShadowMap(pass);
      // What no caster can shade is drawn without the lookup; a long shape
      // that casters shade here and there, in stretches.
      for (Pass::Item& it : pass.transparent)
        if (it.shadow != kNoShadow && !shadowMap_->MayShade(*it.mesh, it.model))
          it.shadow = kNoShadow;
      for (std::size_t i = 0; i < pass.opaque.size(); ++i) {
        Pass::Item& it = pass.opaque[i];
        if (it.shadow == kNoShadow) continue;
        if (!shadowMap_->MayShade(*it.mesh, it.model))
          it.shadow = kNoShadow;
        else if (it.shadow == kSmoothShadow)
          SplitByShade(i, pass);
      }
      pass.opaque.insert(pass.opaque.end(), pass.stretches.begin(), pass.stretches.end());
    }
  }

  const bool scaled = view3d != screen && BindSceneTarget(view3d);
  if (!scaled && sceneFbo_) ReleaseSceneTarget();
  const glm::ivec2 target = scaled ? view3d : screen;
  glViewport(0, 0, target.x, target.y);
  glDepthMask(GL_TRUE);
  glClearColor(skyHorizon.r, skyHorizon.g, skyHorizon.b, 1.0f);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (world) DrawWorld(pass, proj * view, eye);

  // The sky fills what the world left, at the far plane, so only the pixels
  // it shows are shaded.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_->Use();
  // A screen point (x, y) in -1..1 looks along basis * (x, y, 1): the
  // camera's rotation of its view ray (engine space, +Z ahead).
  glm::mat3 rays(1.0f);  // a camera that is switched off looks along +Z
  if (world) {
    rays = glm::mat3_cast(camPose.rotation) * glm::mat3(glm::vec3(1.0f / proj[0][0], 0, 0),
                                                        glm::vec3(0, 1.0f / proj[1][1], 0),
                                                        glm::vec3(0, 0, 1));
  } else if (!camera) {
    rays = glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, 0.6f, 0), glm::vec3(0, 0.25f, 1));
  }
  sky_->Set("uRayBasis", rays);
  sky_->Set("uZenith", skyZenith);
  sky_->Set("uHorizon", skyHorizon);
  sky_->Set("uSunDir", sun);
  sky_->Set("uSunColor", sunColor);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glDisable(GL_DEPTH_TEST);

  if (scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, view3d.x, view3d.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.x, screen.y);
  }

  if (ui_->ok()) {
    ui_->Draw(engine, screen);
    stats_.drawCalls += ui_->drawCalls();
  }
  ++drawCallFrames_[stats_.drawCalls];
}

int Renderer::MedianDrawCalls() const {
  std::int64_t frames = 0;
  for (const auto& [calls, n] : drawCallFrames_) frames += n;
  std::int64_t seen = 0;
  for (const auto& [calls, n] : drawCallFrames_) {
    seen += n;
    if (2 * seen >= frames) return calls;
  }
  return 0;
}

void Renderer::CollectWorld(Engine& engine, const glm::mat4& viewProj, glm::vec3 eye,
                            glm::vec3 focus, glm::vec3 ahead, Pass& pass) {
  const Frustum frustum(viewProj);
  const glm::vec3 sun = glm::normalize(sunDirection);
  const glm::vec3 skyAmbient = SkyAmbient();
  // The map is made on first use and freed when shadows are turned off.
  if (shadows && !shadowMap_)
    shadowMap_ = std::make_unique<ShadowMap>(kShadowResolution, kShadowHalfExtent,
                                             kShadowDepthRange, programs_.get());
  if (!shadows) shadowMap_.reset();
  pass.shadows = shadowMap_ && shadowMap_->ok() && sun.y > 0.05f;
  if (pass.shadows) shadowMap_->Fit(focus, ahead, sun);
  // A shape within `radius` of `centre` is drawn where the view sees it and
  // into the shadow map where it reaches the sun's box (and casts).
  // `mover`: the shadow group the shape moves with this frame.
  auto add = [&](const GlMesh& mesh, const glm::mat4& model, glm::vec3 size, const Material& m,
                 glm::vec3 centre, float radius, bool inView, bool casts, const ShadowGroup* mover,
                 bool ownFrame = false) {
    const bool inBox = pass.shadows && shadowMap_->Reaches(centre, radius);
    if (casts && mover && pass.shadows) {
      pass.movingParts.push_back({mover, &mesh, model});
    } else if (inBox && casts) {
      pass.casters.push_back({&mesh, model});
      auto mix = [&](const void* data, std::size_t bytes) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i)
          pass.casterKey = (pass.casterKey ^ b[i]) * 1099511628211ull;
      };
      const GlMesh* meshAddress = &mesh;
      mix(&meshAddress, sizeof meshAddress);
      mix(&model, sizeof model);
    }
    if (!inView) return;
    // Huge shapes (the ground) go last, so the shapes in front
    // of them hide their fragments early.
    const float extent =
        glm::length(glm::vec3(model[0]) + glm::vec3(model[1]) + glm::vec3(model[2]));
    const float distance =
        glm::length(glm::vec3(model[3]) - eye) + (extent > 400.0f ? 1.0e6f : 0.0f);
    const int shadow = !inBox ? kNoShadow : (extent > 400.0f ? kGroundShadow : kSmoothShadow);
    const Pass::Item item{&mesh, model, size, &m, distance, ownFrame, shadow};
    if (m.translucent())
      pass.transparent.push_back(item);
    else
      pass.opaque.push_back(item);
  };

  // The shadow groups whose shapes move this frame, and where they lie: a
  // figure whose ground reaches into the sun's box (it stands on the
  // ground at its origin), and every vehicle with a look (its ground comes
  // with its blob, below).
  movingGroups_.clear();
  if (pass.shadows) {
    for (GroundShadow* g : engine.registry<GroundShadow>().live()) {
      const Transform& t = g->transform();
      if (!shadowMap_->Reaches(t.position(), kFigureReach)) continue;
      movingGroups_.push_back(g);
      AddProjection(g, t.position(), t.up(), skyAmbient, pass, false);
    }
  }
  vehicles_.clear();
  for (VehicleController* vc : engine.registry<VehicleController>().live()) {
    const VehicleLook* look = nullptr;
    for (VehicleLook* l : engine.registry<VehicleLook>().live())
      if (&l->gameObject() == &vc->gameObject()) {
        look = l;
        break;
      }
    vehicles_.push_back({vc, look});
    if (look && pass.shadows) movingGroups_.push_back(look);
  }
  std::sort(movingGroups_.begin(), movingGroups_.end());
  auto moving = [&](const ShadowGroup* g) {
    return g && std::binary_search(movingGroups_.begin(), movingGroups_.end(), g);
  };

  RenderServer& server = RenderServer::Of(engine);
  server.Refresh();
  stats_.posesRead = server.lastRefresh().posesRead;
  stats_.groupsFound = server.lastRefresh().groupsFound;
  if (slots_.size() < server.idLimit()) slots_.resize(server.idLimit());
  for (const RenderServer::Instance& in : server.instances()) {
    const MeshRenderer& r = *in.renderer;
    if (r.IsPendingDestroy()) continue;  // as the registry skips it
    Slot& slot = slots_[in.id];
    if (slot.version != in.version || slot.poseVersion != in.poseVersion) Prepare(in, slot);
    if (!slot.mesh) continue;
    // Outside the view, or so far that the fog hides it whole (99%).
    const bool inView = frustum.Sees(slot.centre, slot.radius) &&
                        (glm::length(slot.centre - eye) - slot.radius) * fogDensity <= 2.15f;
    const bool casts = r.casts();
    // Shapes that move with their group cast by projection (MovingPart).
    const ShadowGroup* mover = casts && pass.shadows && moving(in.group) ? in.group : nullptr;
    if (inView)
      ++stats_.objects;
    else
      ++stats_.culled;
    if (!inView && !mover &&
        !(casts && pass.shadows && shadowMap_->Reaches(slot.centre, slot.radius)))
      continue;
    add(*slot.mesh, slot.model, slot.size, r.material(), slot.centre, slot.radius, inView, casts,
        mover, slot.ownFrame);
  }

  // Wheels and shadow blobs of every vehicle.
  for (const Vehicle& v : vehicles_) {
    const VehicleController* vc = v.controller;
    const Transform& t = vc->transform();
    const glm::mat4 root = t.localToWorldMatrix();
    const bool inView = frustum.Sees(t.position(), 5.0f);
    if (!inView && !(pass.shadows && shadowMap_->Reaches(t.position(), 5.0f))) continue;
    const VehicleTuning& s = vc->settings;
    if (v.look && v.look->wheelMesh && !v.look->wheelMesh->indices.empty()) {
      const GlMesh& wheel = BuiltMesh(v.look->wheelMesh);
      for (int i = 0; i < VehicleController::kWheelCount; ++i) {
        glm::mat4 m = glm::translate(
            root, vc->WheelRestPosition(i) + glm::vec3(0.0f, vc->WheelCompression(i), 0.0f));
        m = glm::rotate(m, glm::radians(vc->WheelSteer(i)), glm::vec3(0, 1, 0));
        m = glm::rotate(m, glm::radians(vc->WheelSpin(i)), glm::vec3(1, 0, 0));
        m = glm::scale(m, glm::vec3(s.wheelWidth, 2.0f * s.wheelRadius, 2.0f * s.wheelRadius));
        add(wheel, m, glm::vec3(1.0f), v.look->wheelMaterial, glm::vec3(m[3]), s.wheelRadius * 1.5f,
            inView, true, v.look);
      }
    }
    if (!inView) continue;
    // The blob lies on the ground the wheels touch, fading as the vehicle
    // rises; with no wheel on the ground there is none, nor a shadow.
    glm::vec3 ground, normal;
    if (!vc->GroundUnder(ground, normal)) continue;
    const glm::vec3 wheelsDown =
        t.position() + t.up() * (vc->WheelRestPosition(0).y - s.wheelRadius);
    const float height = std::max(0.0f, glm::dot(wheelsDown - ground, glm::vec3(0, 1, 0)));
    glm::vec3 fwd = t.forward();
    fwd = glm::normalize(fwd - normal * glm::dot(fwd, normal) + glm::vec3(1e-5f));
    const glm::vec3 right = glm::normalize(glm::cross(normal, fwd));
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(right, 0);
    m[1] = glm::vec4(normal, 0);
    m[2] = glm::vec4(fwd, 0);
    m[3] = glm::vec4(ground + normal * 0.03f, 1);
    const float grow = 1.0f + height * 0.15f;
    m = glm::scale(m, glm::vec3(s.bodySize.x * 1.35f * grow, 1.0f, s.bodySize.z * 1.2f * grow));
    // With the sun's shadow the blob is only the darker contact under the
    // vehicle, where the sky's light does not reach either.
    const float strength = pass.shadows ? kContactBlob : 1.0f;
    pass.blobs.push_back({m, strength * 0.62f / (1.0f + height * 0.8f)});
    // The vehicle's shapes lie on the same ground.
    if (pass.shadows && v.look) AddProjection(v.look, ground, normal, skyAmbient, pass, true);
  }

  // Every moving shape flattened onto its group's ground.
  std::sort(pass.projections.begin(), pass.projections.end(),
            [](const Pass::Projection& a, const Pass::Projection& b) { return a.owner < b.owner; });
  for (const Pass::MovingPart& part : pass.movingParts) {
    auto it = std::lower_bound(
        pass.projections.begin(), pass.projections.end(), part.owner,
        [](const Pass::Projection& p, const ShadowGroup* owner) { return p.owner < owner; });
    if (it != pass.projections.end() && it->owner == part.owner)
      pass.flatShadows.push_back({part.mesh, it->flatten * part.model, it->shade, it->soft});
  }
}

void Renderer::AddProjection(const ShadowGroup* owner, glm::vec3 ground, glm::vec3 normal,
                             glm::vec3 skyAmbient, Pass& pass, bool soft) const {
  // Flattened along the sun onto the ground plane (a little above it, like
  // the blob): S = (P.L) I - L P^T for the plane P = (n, -n.p) and the sun's
  // direction L = (sun, 0).
  const glm::vec3 sun = glm::normalize(sunDirection);
  const glm::vec4 plane(normal, -glm::dot(normal, ground + normal * 0.03f));
  const glm::vec4 light(sun, 0.0f);
  const float facing = glm::dot(plane, light);
  if (facing < 0.05f) return;  // the sun skims the ground: no shadow to lay
  glm::mat4 flatten(0.0f);
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row)
      flatten[col][row] = (col == row ? facing : 0.0f) - light[row] * plane[col];
  // In shadow the ground keeps its ambient light and loses the sun's.
  const glm::vec3 ambient = glm::mix(kGroundAmbient, skyAmbient, normal.y * 0.5f + 0.5f);
  const glm::vec3 direct = sunColor * 0.85f * std::max(glm::dot(normal, sun), 0.0f);
  const glm::vec3 shade = ambient / glm::max(ambient + direct, glm::vec3(1e-3f));
  pass.projections.push_back({owner, flatten, shade, soft});
}

void Renderer::SplitByShade(std::size_t index, Pass& pass) const {
  // Along the shape's longest axis, in stretches of about kStretch metres.
  const Pass::Item whole = pass.opaque[index];
  std::vector<Pass::Item>& out = pass.stretches;
  const glm::vec3 half = whole.mesh->boundsHalfSize();
  int axis = 0;
  float longest = 0.0f;
  for (int a = 0; a < 3; ++a) {
    const float length = 2.0f * half[a] * glm::length(glm::vec3(whole.model[a]));
    if (length > longest) {
      longest = length;
      axis = a;
    }
  }
  const int count = std::min(static_cast<int>(longest / kStretch), kMaxStretches);
  if (count < 2 || half[axis] <= 0.0f) return;
  const float n = static_cast<float>(count);
  // Stretch k spans t in [-1 + 2k/n, -1 + 2(k+1)/n] of the axis: its own
  // pose maps the mesh's bounding box onto that part of it.
  const glm::vec3 centre = whole.mesh->boundsCentre();
  bool shaded[kMaxStretches];
  for (int k = 0; k < count; ++k) {
    glm::vec3 shift(0.0f), squeeze(1.0f);
    shift[axis] = half[axis] * (-1.0f + (2.0f * static_cast<float>(k) + 1.0f) / n);
    squeeze[axis] = 1.0f / n;
    const glm::mat4 part = whole.model * glm::translate(glm::mat4(1.0f), centre + shift) *
                           glm::scale(glm::mat4(1.0f), squeeze) *
                           glm::translate(glm::mat4(1.0f), -centre);
    shaded[k] = shadowMap_->MayShade(*whole.mesh, part);
  }
  // Runs of stretches alike, each clipped to its span of the mesh's own
  // coordinate along the axis (an open end reaches past the mesh). A shaded
  // run reaches a little into its unshaded neighbours, so no pixel on the
  // seam is left out; there both draw the same colour.
  const float lo = centre[axis] - half[axis], size = 2.0f * half[axis];
  const float overlap = kStretchOverlap / (size * glm::length(glm::vec3(whole.model[axis])));
  const std::size_t from = out.size();
  for (int k = 0; k < count;) {
    int end = k;
    while (end + 1 < count && shaded[end + 1] == shaded[k]) ++end;
    if (k == 0 && end + 1 == count) return;  // one run: the whole shape as it is
    // The span in 0..1 of the mesh along the axis.
    float s0 = k > 0 ? static_cast<float>(k) / n : -1.0f;
    float s1 = end + 1 < count ? static_cast<float>(end + 1) / n : 2.0f;
    if (shaded[k]) {
      s0 -= overlap;
      s1 += overlap;
    }
    // c = 2 (x - x0) / (x1 - x0), with x0, x1 the span's ends in the mesh.
    const float x0 = lo + s0 * size, x1 = lo + s1 * size;
    Pass::Item piece = whole;
    piece.shadow = shaded[k] ? whole.shadow : kNoShadow;
    piece.clipped = true;
    piece.clip = glm::vec4(0.0f);
    piece.clip[axis] = 2.0f / (x1 - x0);
    piece.clip.w = -2.0f * x0 / (x1 - x0);
    out.push_back(piece);
    k = end + 1;
  }
  // The first stretch takes the shape's place.
  pass.opaque[index] = out[from];
  out.erase(out.begin() + static_cast<std::ptrdiff_t>(from));
}

void Renderer::DrawShadowMap(const Pass& pass) {
  // The map is drawn again only when the box stepped or a caster moved.
  if (shadowMap_->NeedsDrawing(pass.casterKey)) {
    shadowMap_->Begin(pass.casterKey);
    for (const Pass::Caster& c : pass.casters) shadowMap_->AddCaster(*c.mesh, c.model);
    shadowMap_->End();
    stats_.drawCalls += shadowMap_->drawCalls();
    stats_.shadowCasters = shadowMap_->casters();
    ++stats_.shadowDrawings;
  }

  shadowMap_->Bind(kShadowUnit, kSmoothShadowUnit);
}

void Renderer::DrawWorld(Pass& pass, const glm::mat4& viewProj, glm::vec3 eye) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The mirrored view turns outward-facing (counter-clockwise) triangles
  // clockwise on screen.
  glFrontFace(GL_CW);

  const glm::vec3 sun = glm::normalize(sunDirection);
  const glm::vec3 skyAmbient = SkyAmbient();
  // Programs switch only where the look changes; each takes the frame's
  // shared uniforms the first time it is used in the frame.
  LitProgram* current = nullptr;
  // With clip distances every lit shape takes the program that cuts by them
  // (a whole shape's clip coordinate keeps all of it); without, only the
  // stretches take one that cuts them in the fragment stage.
  auto use = [&](const Material& m, int lookup, bool clipped) -> LitProgram* {
    const int clip = clipDistances ? kCutByClipDistances : clipped ? kCutInShader : kWhole;
    LitProgram& p = Lit(LitVariant(m, pass.shadows ? lookup : kNoShadow, clip));
    if (!p.shader->ok()) return nullptr;
    if (&p == current) return current;
    current = &p;
    Shader& sh = *p.shader;
    sh.Use();
    if (p.frame != frame_) {
      p.frame = frame_;
      sh.Set("uViewProj", viewProj);
      sh.Set("uCamPos", eye);
      sh.Set("uSunDir", sun);
      sh.Set("uSunColor", sunColor);
      sh.Set("uSkyAmbient", skyAmbient);
      sh.Set("uGroundAmbient", kGroundAmbient);
      sh.Set("uFogColor", skyHorizon);
      sh.Set("uFogDensity", fogDensity);
      if (pass.shadows) {
        sh.Set("uShadowMat", shadowMap_->worldToMap());
        sh.Set("uNormalOffset", shadowMap_->texelSize());
      }
    }
    return current;
  };
  // One instanced call per batch (BuildBatches): the program is the look's,
  // the lanes and frame uniforms the first item's (the same for all).
  auto draw = [&](const Batch& b) {
    const Pass::Item& it = *b.item;
    const Material& m = *it.material;
    LitProgram* p = use(m, it.shadow, it.clipped);
    if (!p) return;
    if (pass.shadows && it.shadow != kNoShadow) stats_.shadowLookups += b.count;
    const int ownFrame = it.ownFrame ? 1 : 0;
    if (p->ownFrameValue != ownFrame) {
      Shader::SetAt(p->ownFrame, ownFrame);
      p->ownFrameValue = ownFrame;
    }
    if (m.pattern == SurfacePattern::Lanes) {
      Shader::SetAt(p->edgeColor, m.lanes.edgeColor);
      Shader::SetAt(p->edge, glm::vec4(m.lanes.edgeWidth, std::max(m.lanes.edgePeriod, 1e-3f),
                                       m.lanes.lineWidth, m.lanes.lineInset));
      Shader::SetAt(p->marked, glm::vec2(m.lanes.minMarkedWidth, m.lanes.maxMarkedWidth));
    }
    // Planes (markings) are seen from both sides.
    const bool flat = it.mesh == plane_.get();
    if (flat) glDisable(GL_CULL_FACE);
    it.mesh->DrawInstances(*litInstances_, InstanceBuffer::LitLayout(), b.first, b.count);
    if (flat) glEnable(GL_CULL_FACE);
    ++stats_.drawCalls;
  };
  // Every item's per-object values in one buffer, batch by batch: the
  // opaque ones grouped by look and mesh, the batches near to far (each
  // nearest first), so hidden fragments fail the depth test early; the
  // see-through ones far to near, joined only where neighbours match.
  std::sort(pass.transparent.begin(), pass.transparent.end(),
            [](const Pass::Item& a, const Pass::Item& b) { return a.distance > b.distance; });
  instanceFloats_.clear();
  BuildBatches(pass, true, opaqueBatches_);
  BuildBatches(pass, false, transparentBatches_);
  litInstances_->Fill(instanceFloats_.data(), instanceFloats_.size());
  // Only the lit programs write clip distances: on for them alone.
  auto clipping = [this](bool on) {
    if (!clipDistances) return;
    for (GLenum plane : {GL_CLIP_DISTANCE0, GL_CLIP_DISTANCE1})
      on ? glEnable(plane) : glDisable(plane);
  };
  clipping(true);
  for (const Batch& b : opaqueBatches_) draw(b);
  clipping(false);

  // See-through things last, far to near, without writing depth.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  shadow_->Use();
  shadow_->Set("uViewProj", viewProj);
  shadow_->Set("uCamPos", eye);
  shadow_->Set("uFogDensity", fogDensity);
  glDisable(GL_CULL_FACE);
  for (const Pass::Blob& b : pass.blobs) {
    SetObjectAttributes(b.model, glm::vec3(1.0f), 0.0f);
    shadow_->Set("uStrength", b.strength);
    shadowQuad_->Draw();
    ++stats_.drawCalls;
  }
  current = nullptr;
  clipping(true);
  for (const Batch& b : transparentBatches_) draw(b);
  clipping(false);

  // Moving shapes' shadows on the ground: the shade multiplies what is there. Each
  // pixel is darkened once: the first shape there marks the stencil and the
  // others skip marked pixels.
  if (!pass.flatShadows.empty()) {
    glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glDisable(GL_CULL_FACE);
    flatShadow_->Use();
    flatShadow_->Set("uViewProj", viewProj);
    flatShadow_->Set("uCamPos", eye);
    flatShadow_->Set("uFogDensity", fogDensity);
    // One call per shade and mesh (a crowd's figures share their limbs),
    // the soft ones (vehicles') first.
    std::sort(pass.flatShadows.begin(), pass.flatShadows.end(),
              [](const Pass::Flat& x, const Pass::Flat& y) {
                if (x.soft != y.soft) return x.soft;
                const auto sx = std::tie(x.shade.r, x.shade.g, x.shade.b);
                const auto sy = std::tie(y.shade.r, y.shade.g, y.shade.b);
                return sx != sy ? sx < sy : x.mesh < y.mesh;
              });
    instanceFloats_.clear();
    for (const Pass::Flat& f : pass.flatShadows) {
      const float* m = &f.model[0][0];
      instanceFloats_.insert(instanceFloats_.end(), m, m + InstanceBuffer::kModelFloats);
    }
    flatInstances_->Fill(instanceFloats_.data(), instanceFloats_.size());
    // A vehicle's shadow in kSoftShadowTaps copies, each shifted a little
    // along the ground and darkening by its share of the shade, each once
    // per pixel (a stencil bit of its own): where all overlap the ground
    // takes the whole shade, towards the outline less, so the edge is a soft
    // band instead of a hard, stepped line. A figure's small shadow is laid
    // once, whole: a crowd's hundreds of limbs four times over cost the main
    // thread about 0.4 ms a frame on the software rasteriser.
    for (int tap = 0; tap < kSoftShadowTaps; ++tap) {
      const GLuint bit = 1u << tap;
      glStencilMask(bit);
      glStencilFunc(GL_NOTEQUAL, static_cast<GLint>(bit), bit);
      flatShadow_->Set("uOffset", kSoftShadowOffsets[tap] * kSoftShadowReach);
      for (std::size_t i = 0; i < pass.flatShadows.size();) {
        const Pass::Flat& f = pass.flatShadows[i];
        if (!f.soft && tap > 0) break;  // the whole ones come last, laid at tap 0
        std::size_t end = i + 1;
        while (end < pass.flatShadows.size() && pass.flatShadows[end].mesh == f.mesh &&
               pass.flatShadows[end].shade == f.shade && pass.flatShadows[end].soft == f.soft)
          ++end;
        flatShadow_->Set("uShade",
                         f.soft ? glm::pow(f.shade, glm::vec3(1.0f / kSoftShadowTaps)) : f.shade);
        f.mesh->DrawInstances(*flatInstances_, InstanceBuffer::ModelLayout(), i,
                              static_cast<int>(end - i));
        ++stats_.drawCalls;
        i = end;
      }
    }
    glStencilMask(0xff);
    glDisable(GL_STENCIL_TEST);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

std::vector<std::uint8_t> Renderer::ReadPixels(glm::ivec2& size) const {
  size = window_.drawableSize();
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x) *
                                 static_cast<std::size_t>(size.y) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size.x) *
                                static_cast<std::size_t>(size.y) * 3);
  for (int y = 0; y < size.y; ++y) {
    const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(size.y - 1 - y) *
                                                static_cast<std::size_t>(size.x) * 4;
    std::uint8_t* dst =
        rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) * 3;
    for (int x = 0; x < size.x; ++x) {
      dst[3 * x] = src[4 * x];
      dst[3 * x + 1] = src[4 * x + 1];
      dst[3 * x + 2] = src[4 * x + 2];
    }
  }
  return rgb;
}

}  // namespace cs
