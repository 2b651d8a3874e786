#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/desktop/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/mesh/WorldLook.h"
#include "platform/physics/FollowCamera.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"
#include "platform/render/GlMesh.h"
#include "platform/render/Shader.h"
#include "platform/render/UiRenderer.h"

namespace cs {

namespace {

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aPaint;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec3 uSize;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vPaint;
out vec3 vLocal;
out vec3 vLocalN;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vPaint = aPaint;
  vLocal = aPos * uSize;
  vLocalN = aNormal;
  gl_Position = uViewProj * w;
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vPaint;
in vec3 vLocal;
in vec3 vLocalN;
uniform vec4 uColor;
uniform float uShininess;
uniform int uEmissive;
uniform int uPattern;
uniform vec3 uPatternColor;
uniform float uPeriod;
uniform vec3 uEdgeColor;
uniform vec4 uEdge;   // width, stripe period, line width, edge line inset
uniform vec2 uMarked; // widths between which a Lanes surface gets lines
uniform vec3 uSize;
uniform vec3 uCamPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 frag;

uniform sampler2D uNoise;  // 128 x 128 random values, tiled, filtered
float noise(vec2 p) { return texture(uNoise, p * (1.0 / 128.0)).r; }
// 1 inside a band of half width w round 0, smoothed over a pixel.
float band(float d, float w) {
  float fw = max(fwidth(d), 1e-4);
  return 1.0 - smoothstep(w - fw, w + fw, abs(d));
}
// A square wave of period 1 (0 then 1), smoothed over a pixel.
float stripes(float t) {
  float fw = max(fwidth(t), 1e-4);
  float tri = abs(fract(t) - 0.5);
  return smoothstep(0.25 - fw, 0.25 + fw, tri);
}

void main() {
  vec3 albedo = mix(vPaint.rgb, uColor.rgb, clamp(vPaint.a, 0.0, 1.0));
  bool glow = uEmissive == 1 || vPaint.a > 1.5;
  if (vPaint.a > 1.5) albedo = vPaint.rgb;
  float alpha = uColor.a;
  float shin = uShininess;
  vec3 lp = vLocal;
  vec3 ln = vLocalN;
  if (uPattern == 7) {  // lanes: grain, painted lines, striped edges
    float hw = uSize.x * 0.5;
    float ax = abs(lp.x);
    vec3 edge = mix(uEdgeColor, uPatternColor, stripes(lp.z / uEdge.y));
    if (ln.y > 0.5) {
      float grain = 0.55 * noise(lp.xz * 2.3) + 0.45 * noise(vWorld.xz * 0.21);
      albedo *= 0.86 + 0.24 * grain;
      if (uSize.x > uMarked.x && uSize.x < uMarked.y) {
        float lw = uEdge.z * 0.5;
        float mark = band(lp.x, lw) * (1.0 - stripes(lp.z / uPeriod));
        mark = max(mark, band(ax - (hw - uEdge.w), lw));
        albedo = mix(albedo, uPatternColor, mark * 0.9);
      }
      float kerb = smoothstep(hw - uEdge.x, hw - uEdge.x + 0.03, ax);
      albedo = mix(albedo, edge, kerb);
    } else if (abs(ln.x) > 0.5) {
      albedo = edge * 0.9;
    }
  } else if (uPattern == 3) {  // stripes along the longer side
    float t = uSize.z > uSize.x ? lp.z : lp.x;
    albedo = mix(albedo, uPatternColor, stripes(t / uPeriod));
  } else if (uPattern == 6) {  // chequer
    vec2 uv = abs(ln.y) > 0.5 ? lp.xz : (abs(ln.z) > 0.5 ? lp.xy : lp.zy);
    float c = abs(stripes(uv.x / uPeriod) - stripes(uv.y / uPeriod));
    albedo = mix(uPatternColor, albedo, c);
  } else if (uPattern == 1) {  // grain
    float n = 0.6 * noise(vWorld.xz * 0.05) + 0.4 * noise(vWorld.xz * 0.9);
    albedo *= 0.72 + 0.5 * n;
  } else if (uPattern == 4) {  // diagonal stripes
    float s = stripes((lp.x + lp.y + lp.z) / uPeriod);
    albedo = mix(albedo, uPatternColor, s);
  } else if (uPattern == 8) {  // outline and see-through hatched fill
    float hx = uSize.x * 0.5, hz = uSize.z * 0.5;
    float edge = min(hx - abs(lp.x), hz - abs(lp.z));
    float line = 1.0 - smoothstep(0.14, 0.17, edge);
    float hatch = stripes((lp.x + lp.z) / uPeriod) * 0.25;
    alpha = max(line, 0.38 + hatch) * uColor.a;
    albedo = mix(albedo * 0.9, albedo, line);
  } else if (uPattern == 5) {  // soft light bands
    float s = stripes((lp.y + lp.x * 0.5) / uPeriod);
    albedo = mix(albedo, albedo * 0.55 + 0.45, s * 0.5);
  } else if (uPattern == 2) {  // panels
    vec2 uv = abs(ln.y) > 0.5 ? lp.xz : (abs(ln.z) > 0.5 ? lp.xy : lp.zy);
    albedo *= 0.9 + 0.16 * noise(uv * 1.7);
    float seam = band(fract(uv.x / uPeriod) - 0.5, 0.49);
    albedo *= mix(0.78, 1.0, seam);
  }

  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 col;
  if (glow) {
    col = albedo;
  } else {
    float diff = max(dot(n, uSunDir), 0.0);
    vec3 amb = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 v = normalize(uCamPos - vWorld);
    vec3 h = normalize(v + uSunDir);
    float specular = pow(max(dot(n, h), 0.0), mix(8.0, 90.0, shin)) * shin * 0.7;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 4.0) * shin * 0.25;
    col = albedo * (amb + uSunColor * diff * 0.85) + uSunColor * specular + uSkyAmbient * rim;
  }
  float d = length(vWorld - uCamPos);
  float fd = d * uFogDensity;
  float fog = 1.0 - exp(-fd * fd);
  frag = vec4(mix(col, uFogColor, clamp(fog, 0.0, 1.0)), alpha);
}
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uHasCamera;
out vec4 frag;
void main() {
  vec3 dir;
  if (uHasCamera == 1) {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    dir = normalize(far.xyz / far.w - uCamPos);
  } else {
    dir = normalize(vec3(vNdc.x, vNdc.y * 0.6 + 0.25, 1.0));
  }
  float t = clamp(dir.y, 0.0, 1.0);
  vec3 col = mix(uHorizon, uZenith, pow(t, 0.55));
  float sun = max(dot(dir, normalize(uSunDir)), 0.0);
  col += uSunColor * (pow(sun, 900.0) * 1.5 + pow(sun, 12.0) * 0.18);
  if (dir.y < 0.0) col = uHorizon * 0.96;
  frag = vec4(col, 1.0);
}
)";

const char* kShadowFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vPaint;
in vec3 vLocal;
in vec3 vLocalN;
uniform float uStrength;
uniform vec3 uCamPos;
uniform float uFogDensity;
out vec4 frag;
void main() {
  vec2 p = (vPaint.rg - 0.5) * 2.0;
  float r = length(p);
  float a = uStrength * (1.0 - smoothstep(0.45, 1.0, r));
  float d = length(vWorld - uCamPos);
  a *= exp(-pow(d * uFogDensity, 2.0));
  frag = vec4(0.0, 0.0, 0.02, a);
}
)";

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

struct LitLocations {
  int model, normalMat, size, color, shininess, emissive, pattern, patternColor, period, edgeColor,
      edge, marked;
};

}  // namespace

struct Renderer::Pass {
  struct Item {
    const GlMesh* mesh;
    glm::mat4 model;
    glm::vec3 size;
    const Material* material;
    float distance;
  };
  std::vector<Item> opaque;
  std::vector<Item> transparent;
};

Renderer& Renderer::Install(Engine& engine, Window& window, std::string assetDir) {
  return engine.AddSubsystem(std::make_unique<Renderer>(window, std::move(assetDir)));
}

Renderer::Renderer(Window& window, std::string assetDir) : window_(window) {
  lit_ = std::make_unique<Shader>(kLitVertex, kLitFragment);
  sky_ = std::make_unique<Shader>(kSkyVertex, kSkyFragment);
  shadow_ = std::make_unique<Shader>(kLitVertex, kShadowFragment);
  for (const Shader* s : {lit_.get(), sky_.get(), shadow_.get()})
    if (!s->ok()) Log::Error("renderer: {}", s->error());
  box_ = std::make_unique<GlMesh>(MeshFactory::Box());
  cylinder_ = std::make_unique<GlMesh>(MeshFactory::Cylinder());
  cone_ = std::make_unique<GlMesh>(MeshFactory::Cone());
  plane_ = std::make_unique<GlMesh>(MeshFactory::Plane());
  wheel_ = std::make_unique<GlMesh>(MeshFactory::Wheel());
  shadowQuad_ = std::make_unique<GlMesh>(MeshFactory::ShadowQuad());
  arrow_ = std::make_unique<GlMesh>(MeshFactory::Arrow());
  tree_ = std::make_unique<GlMesh>(MeshFactory::Tree());
  glGenVertexArrays(1, &emptyVao_);
  // Value noise for the ground's grain: random bytes, smoothed by the
  // texture filter; a fixed seed keeps every run's look the same.
  std::vector<std::uint8_t> noise(128 * 128);
  std::uint32_t state = 0x9e3779b9u;
  for (auto& v : noise) {
    state = state * 1664525u + 1013904223u;
    v = static_cast<std::uint8_t>(state >> 24);
  }
  glGenTextures(1, &noiseTexture_);
  glBindTexture(GL_TEXTURE_2D, noiseTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 128, 128, 0, GL_RED, GL_UNSIGNED_BYTE, noise.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  ui_ = std::make_unique<UiRenderer>(std::move(assetDir));
  ok_ = lit_->ok() && sky_->ok() && shadow_->ok();
}

Renderer::~Renderer() {
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (noiseTexture_) glDeleteTextures(1, &noiseTexture_);
}

const GlMesh& Renderer::CarBodyMesh(const CarBodyLayout& layout) {
  for (auto& [l, mesh] : carBodies_)
    if (l == layout) return *mesh;
  carBodies_.emplace_back(layout, std::make_unique<GlMesh>(MeshFactory::CarBody(layout)));
  return *carBodies_.back().second;
}

void Renderer::Render(Engine& engine) {
  DrawFrame(engine);
}

void Renderer::EndFrame(Engine& /*engine*/) {
  if (ui_) ui_->EndFrame();
}

void Renderer::DrawFrame(Engine& engine) {
  stats_ = {};
  if (!ok_) return;
  {
    // The scene's sky, sun and fog, or the defaults when it sets none.
    static const WorldLook kDefault;
    const WorldLook* look = engine.FindObjectOfType<WorldLook>();
    if (!look || !look->isActiveAndEnabled()) look = &kDefault;
    skyZenith = look->skyZenith;
    skyHorizon = look->skyHorizon;
    sunDirection = look->sunDirection;
    sunColor = look->sunColor;
    fogDensity = look->fogDensity;
  }
  const glm::ivec2 screen = window_.drawableSize();
  glViewport(0, 0, screen.x, screen.y);
  glDepthMask(GL_TRUE);
  glClearColor(skyHorizon.r, skyHorizon.g, skyHorizon.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  FollowCamera* camera = nullptr;
  for (FollowCamera* c : engine.registry<FollowCamera>().live())
    if (!camera || c->depth > camera->depth) camera = c;
  const float aspect =
      screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 1.0f;
  glm::mat4 view(1.0f), proj(1.0f);
  glm::vec3 eye(0.0f);
  if (camera && camera->isActiveAndEnabled()) {
    const Transform& t = camera->transform();
    eye = t.position();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), eye) * glm::mat4_cast(t.rotation());
    // Engine space (left-handed, +Z ahead) to GL eye space (-Z ahead).
    view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
    proj = glm::perspective(glm::radians(fieldOfView), aspect, 0.1f, 2500.0f);
  }
  const glm::vec3 sun = glm::normalize(sunDirection);

  const bool world = camera && camera->isActiveAndEnabled();
  if (world) DrawWorld(engine, view, proj, eye);

  // The sky fills what the world left, at the far plane, so only the pixels
  // it shows are shaded.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_->Use();
  sky_->Set("uInvViewProj", glm::inverse(proj * view));
  sky_->Set("uCamPos", eye);
  sky_->Set("uZenith", skyZenith);
  sky_->Set("uHorizon", skyHorizon);
  sky_->Set("uSunDir", sun);
  sky_->Set("uSunColor", sunColor);
  sky_->Set("uHasCamera", camera ? 1 : 0);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glDisable(GL_DEPTH_TEST);

  if (ui_->ok()) {
    ui_->Draw(engine, screen);
    stats_.drawCalls += ui_->drawCalls();
  }
}

void Renderer::DrawWorld(Engine& engine, const glm::mat4& view, const glm::mat4& proj,
                         glm::vec3 eye) {
  const glm::mat4 viewProj = proj * view;
  const Frustum frustum(viewProj);
  Pass pass;
  auto add = [&](const GlMesh& mesh, const glm::mat4& model, glm::vec3 size, const Material& m) {
    const glm::vec3 centre(model[3]);
    // Huge shapes (the ground) go last, so the road and the props in front
    // of them hide their fragments early.
    const float extent =
        glm::length(glm::vec3(model[0]) + glm::vec3(model[1]) + glm::vec3(model[2]));
    const float distance = glm::length(centre - eye) + (extent > 400.0f ? 1.0e6f : 0.0f);
    const Pass::Item item{&mesh, model, size, &m, distance};
    if (m.translucent())
      pass.transparent.push_back(item);
    else
      pass.opaque.push_back(item);
  };

  for (MeshRenderer* r : engine.registry<MeshRenderer>().live()) {
    const Transform& t = r->transform();
    const glm::mat4 world = t.localToWorldMatrix();
    const glm::vec3 scale = t.lossyScale();
    // Bounding sphere round the shape's centre.
    const glm::vec3 centre(world * glm::vec4(r->offset, 1.0f));
    const float radius = 0.5f * glm::length(r->size * glm::abs(scale)) + 0.5f;
    // Outside the view, or so far that the fog hides it whole (99%).
    if (!frustum.Sees(centre, radius) ||
        (glm::length(centre - eye) - radius) * fogDensity > 2.15f) {
      ++stats_.culled;
      continue;
    }
    ++stats_.objects;
    if (r->mesh == MeshKind::CarBody) {
      CarBodyLayout layout;
      layout.size = r->size;
      layout.center = r->offset;
      if (auto* vc = r->GetComponent<VehicleController>()) {
        layout.frontAxle = vc->settings.frontAxle;
        layout.rearAxle = vc->settings.rearAxle;
        layout.wheelRadius = vc->settings.wheelRadius;
        layout.wheelTop = vc->WheelRestPosition(0).y + vc->settings.wheelRadius;
      } else {
        layout.wheelTop = r->offset.y - r->size.y * 0.5f - 1.0f;  // no wheels: no arches
      }
      add(CarBodyMesh(layout), world, glm::vec3(1.0f), r->material);
      continue;
    }
    const GlMesh* mesh = box_.get();
    switch (r->mesh) {
      case MeshKind::Box:
        mesh = box_.get();
        break;
      case MeshKind::Cylinder:
        mesh = cylinder_.get();
        break;
      case MeshKind::Cone:
        mesh = cone_.get();
        break;
      case MeshKind::Plane:
        mesh = plane_.get();
        break;
      case MeshKind::Tree:
        mesh = tree_.get();
        break;
      case MeshKind::Arrow:
        mesh = arrow_.get();
        break;
      case MeshKind::CarBody:
        break;
    }
    const bool round = r->mesh == MeshKind::Cone || r->mesh == MeshKind::Tree;
    const glm::vec3 size = round ? glm::vec3(r->size.x, r->size.y, r->size.x) : r->size;
    const glm::mat4 model =
        glm::scale(glm::translate(world, r->offset), glm::max(size, glm::vec3(1e-4f)));
    add(*mesh, model, size, r->material);
  }

  // Wheels and shadow blobs of every car.
  struct Blob {
    glm::mat4 model;
    float strength;
  };
  std::vector<Blob> blobs;
  PhysicsWorld* physics = engine.GetSubsystem<PhysicsWorld>();
  static const Material kWheelLook{"Wheel", {1, 1, 1, 1}, 0.25f, false};
  for (VehicleController* vc : engine.registry<VehicleController>().live()) {
    const Transform& t = vc->transform();
    const glm::mat4 root = t.localToWorldMatrix();
    if (!frustum.Sees(t.position(), 5.0f)) continue;
    const VehicleTuning& s = vc->settings;
    for (int i = 0; i < VehicleController::kWheelCount; ++i) {
      glm::mat4 m = glm::translate(
          root, vc->WheelRestPosition(i) + glm::vec3(0.0f, vc->WheelCompression(i), 0.0f));
      m = glm::rotate(m, glm::radians(vc->WheelSteer(i)), glm::vec3(0, 1, 0));
      m = glm::rotate(m, glm::radians(vc->WheelSpin(i)), glm::vec3(1, 0, 0));
      m = glm::scale(m, glm::vec3(s.wheelWidth, 2.0f * s.wheelRadius, 2.0f * s.wheelRadius));
      add(*wheel_, m, glm::vec3(1.0f), kWheelLook);
    }
    // The blob lies on the ground under the car, fading as the car rises.
    const glm::vec3 up = t.up();
    glm::vec3 ground = t.position() + up * (vc->WheelRestPosition(0).y - s.wheelRadius);
    glm::vec3 normal{0, 1, 0};
    float height = 0.0f;
    RaycastHit hit;
    if (physics && physics->Raycast(t.position() + glm::vec3(0, 0.5f, 0), {0, -1, 0}, 12.0f, hit,
                                    vc->rigidbody())) {
      height = std::max(0.0f, glm::dot(ground - hit.point, glm::vec3(0, 1, 0)));
      ground = hit.point;
      normal = hit.normal;
    }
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
    blobs.push_back({m, 0.62f / (1.0f + height * 0.8f)});
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The mirrored view turns outward-facing (counter-clockwise) triangles
  // clockwise on screen.
  glFrontFace(GL_CW);

  lit_->Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, noiseTexture_);
  lit_->Set("uNoise", 0);
  lit_->Set("uViewProj", viewProj);
  lit_->Set("uCamPos", eye);
  lit_->Set("uSunDir", glm::normalize(sunDirection));
  lit_->Set("uSunColor", sunColor);
  lit_->Set("uSkyAmbient", glm::mix(skyZenith, glm::vec3(1.0f), 0.35f) * 0.62f);
  lit_->Set("uGroundAmbient", glm::vec3(0.30f, 0.30f, 0.26f));
  lit_->Set("uFogColor", skyHorizon);
  lit_->Set("uFogDensity", fogDensity);
  const LitLocations loc{
      lit_->Location("uModel"),     lit_->Location("uNormalMat"),    lit_->Location("uSize"),
      lit_->Location("uColor"),     lit_->Location("uShininess"),    lit_->Location("uEmissive"),
      lit_->Location("uPattern"),   lit_->Location("uPatternColor"), lit_->Location("uPeriod"),
      lit_->Location("uEdgeColor"), lit_->Location("uEdge"),         lit_->Location("uMarked")};
  auto draw = [&](const Pass::Item& it) {
    Shader::SetAt(loc.model, it.model);
    Shader::SetAt(loc.normalMat, glm::inverseTranspose(glm::mat3(it.model)));
    Shader::SetAt(loc.size, it.size);
    const Material& m = *it.material;
    Shader::SetAt(loc.color, m.color);
    Shader::SetAt(loc.shininess, m.shininess);
    Shader::SetAt(loc.emissive, m.emissive ? 1 : 0);
    Shader::SetAt(loc.pattern, static_cast<int>(m.pattern));
    Shader::SetAt(loc.patternColor, m.patternColor);
    Shader::SetAt(loc.period, std::max(m.period, 1e-3f));
    Shader::SetAt(loc.edgeColor, m.lanes.edgeColor);
    Shader::SetAt(loc.edge, glm::vec4(m.lanes.edgeWidth, std::max(m.lanes.edgePeriod, 1e-3f),
                                      m.lanes.lineWidth, m.lanes.lineInset));
    Shader::SetAt(loc.marked, glm::vec2(m.lanes.minMarkedWidth, m.lanes.maxMarkedWidth));
    it.mesh->Draw();
    ++stats_.drawCalls;
  };
  // Near to far, so hidden fragments fail the depth test early.
  std::sort(pass.opaque.begin(), pass.opaque.end(),
            [](const Pass::Item& a, const Pass::Item& b) { return a.distance < b.distance; });
  // Planes (markings, bays) are seen from both sides.
  for (const auto& it : pass.opaque) {
    const bool flat = it.mesh == plane_.get();
    if (flat) glDisable(GL_CULL_FACE);
    draw(it);
    if (flat) glEnable(GL_CULL_FACE);
  }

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
  shadow_->Set("uSize", glm::vec3(1.0f));
  glDisable(GL_CULL_FACE);
  for (const Blob& b : blobs) {
    shadow_->Set("uModel", b.model);
    shadow_->Set("uNormalMat", glm::mat3(1.0f));
    shadow_->Set("uStrength", b.strength);
    shadowQuad_->Draw();
    ++stats_.drawCalls;
  }
  lit_->Use();
  std::sort(pass.transparent.begin(), pass.transparent.end(),
            [](const Pass::Item& a, const Pass::Item& b) { return a.distance > b.distance; });
  for (const auto& it : pass.transparent) draw(it);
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
