#include "platform/render/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <epoxy/gl.h>

#include "platform/engine/Log.h"
#include "platform/render/GlMesh.h"
#include "platform/render/GpuObjects.h"
#include "platform/render/InstanceBuffer.h"
#include "platform/render/Shader.h"
#include "platform/render/ShaderCode.h"

namespace cs {

namespace {

// Bits u0..u1 of a row of cells.
std::uint64_t Bits(int u0, int u1) {
  const std::uint64_t upTo = u1 >= 63 ? ~0ull : (1ull << (u1 + 1)) - 1;
  return upTo & ~((1ull << u0) - 1);
}

}  // namespace

ShadowMap::ShadowMap(int resolution, float halfExtent, float depthRange, ProgramCache* programs)
    : resolution_(resolution),
      halfExtent_(halfExtent),
      depthRange_(depthRange),
      texel_(2.0f * halfExtent / static_cast<float>(resolution)) {
  program_ =
      std::make_unique<Shader>(ShaderCode::kDepthVertex, ShaderCode::kDepthFragment, programs);
  if (!program_->ok()) {
    Log::Error("renderer: shadow depth program: {}", program_->error());
    return;
  }
  viewProjLocation_ = program_->Location("uLightViewProj");
  instances_ = std::make_unique<InstanceBuffer>();
  glGenTextures(1, &depth_);
  glGenFramebuffers(1, &fbo_);
  glGenSamplers(1, &smooth_);
  GpuObjects::Made(3);
  // Both ways of reading the map compare with the stored depth. Reads past
  // the box take its edge texels (ES 3.0 has no border colour): the lit
  // shader's lookup has faded the shadow out before the edge and counts
  // everything beyond it as lit. The sampler blends four comparisons, the
  // texture's own state takes the nearest texel.
  auto readAsShadow = [](auto setInt, GLint filter) {
    setInt(GL_TEXTURE_MIN_FILTER, filter);
    setInt(GL_TEXTURE_MAG_FILTER, filter);
    setInt(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    setInt(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    setInt(GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    setInt(GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  };
  readAsShadow([this](GLenum p, GLint v) { glSamplerParameteri(smooth_, p, v); }, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, depth_);
  // 16 bits over the box's depth range (2 * depthRange metres) is a few
  // millimetres a step, and half the memory of 24.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, resolution, resolution, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  readAsShadow([](GLenum p, GLint v) { glTexParameteri(GL_TEXTURE_2D, p, v); }, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);

  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  // Depth only: no colour buffer is drawn or read.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  ok_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!ok_) Log::Warning("renderer: no shadow map of {0}x{0}; drawing without shadows", resolution);
}

ShadowMap::~ShadowMap() {
  if (fbo_) {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &depth_);
    glDeleteSamplers(1, &smooth_);
    GpuObjects::Freed(3);
  }
}

void ShadowMap::Fit(glm::vec3 focus, glm::vec3 ahead, glm::vec3 towardsSun) {
  // The light's axes: `along` the way the light travels, `right` level.
  along_ = -glm::normalize(towardsSun);
  const glm::vec3 worldUp = std::abs(along_.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  right_ = glm::normalize(glm::cross(worldUp, along_));
  up_ = glm::cross(along_, right_);
  const glm::vec3 c = focus + ahead;
  // Snapped across the light in steps of whole texels; along it the depth
  // only shifts the stored values, so the same step will do.
  const float step = texel_ * static_cast<float>(kStepTexels);
  centre_ = glm::vec3(std::floor(glm::dot(c, right_) / step) * step,
                      std::floor(glm::dot(c, up_) / step) * step,
                      std::floor(glm::dot(c, along_) / step) * step);
  // Rows: light x, y over the box to -1..1, depth over +-depthRange.
  glm::mat4 m(0.0f);
  const float sx = 1.0f / halfExtent_, sz = 1.0f / depthRange_;
  for (int i = 0; i < 3; ++i) {
    m[i][0] = right_[i] * sx;
    m[i][1] = up_[i] * sx;
    m[i][2] = along_[i] * sz;
  }
  m[3] = glm::vec4(-centre_.x * sx, -centre_.y * sx, -centre_.z * sz, 1.0f);
  lightViewProj_ = m;
  // -1..1 to the texture's 0..1.
  glm::mat4 bias(0.5f);
  bias[3] = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
  worldToMap_ = bias * lightViewProj_;
}

bool ShadowMap::Reaches(glm::vec3 centre, float radius) const {
  const glm::vec3 l(glm::dot(centre, right_), glm::dot(centre, up_), glm::dot(centre, along_));
  const glm::vec3 d = glm::abs(l - centre_);
  return d.x < halfExtent_ + radius && d.y < halfExtent_ + radius && d.z < depthRange_ + radius;
}

bool ShadowMap::NeedsDrawing(std::uint64_t casterKey) const {
  if (!drawn_ || centre_ != drawnCentre_ || along_ != drawnAlong_) return true;
  return casterKey != drawnKey_;
}

void ShadowMap::Begin(std::uint64_t casterKey) {
  casters_ = 0;
  drawCalls_ = 0;
  queued_.clear();
  std::fill(std::begin(cover_), std::end(cover_), 0);
  drawn_ = true;
  drawnCentre_ = centre_;
  drawnAlong_ = along_;
  drawnKey_ = casterKey;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &savedFbo_);
  glGetIntegerv(GL_VIEWPORT, savedViewport_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, resolution_, resolution_);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Back faces only (see the header). The light's axes keep the engine's
  // handedness, so outward faces come out clockwise as in the main view.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 2.0f);
  program_->Use();
}

void ShadowMap::AddCaster(const GlMesh& mesh, const glm::mat4& model) {
  queued_.push_back({&mesh, model});
  ++casters_;
  // Two texels wider: a receiver looks up a point raised a texel off its
  // surface, and the linear lookup reads the texels round that point.
  std::uint64_t rows[kCoverCells];
  int first = 0, last = -1;
  if (!Outline(mesh, model, 2.0f * texel_, rows, first, last)) return;
  for (int v = first; v <= last; ++v) cover_[v] |= rows[v];
}

bool ShadowMap::MayShade(const GlMesh& mesh, const glm::mat4& model) const {
  std::uint64_t rows[kCoverCells];
  int first = 0, last = -1;
  if (!drawn_ || !Outline(mesh, model, 0.0f, rows, first, last)) return false;
  for (int v = first; v <= last; ++v)
    if (cover_[v] & rows[v]) return true;
  return false;
}

bool ShadowMap::Outline(const GlMesh& mesh, const glm::mat4& model, float margin,
                        std::uint64_t (&rows)[kCoverCells], int& first, int& last) const {
  // Seen from the sun, in cells from the drawn box's corner, the box round
  // the posed mesh is its centre plus three half axes. It lies within the
  // longest half axis swept by a circle as wide as the other two together
  // (and the margin): a long road or wall is a band, not the square round
  // it.
  const float scale = static_cast<float>(kCoverCells) / (2.0f * halfExtent_);
  const glm::vec3 centre(model * glm::vec4(mesh.boundsCentre(), 1.0f));
  const glm::vec2 c((glm::dot(centre, right_) - drawnCentre_.x + halfExtent_) * scale,
                    (glm::dot(centre, up_) - drawnCentre_.y + halfExtent_) * scale);
  const glm::vec3 h = mesh.boundsHalfSize();
  glm::vec2 axes[3];
  int longest = 0;
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 a = glm::vec3(model[i]) * h[i];
    axes[i] = glm::vec2(glm::dot(a, right_), glm::dot(a, up_)) * scale;
    if (glm::length(axes[i]) > glm::length(axes[longest])) longest = i;
  }
  const glm::vec2 along = axes[longest];
  float r = margin * scale;
  for (int i = 0; i < 3; ++i)
    if (i != longest) r += glm::length(axes[i]);
  const float n = static_cast<float>(kCoverCells);
  const float y0 = c.y - std::abs(along.y) - r, y1 = c.y + std::abs(along.y) + r;
  const float x0 = c.x - std::abs(along.x) - r, x1 = c.x + std::abs(along.x) + r;
  if (x1 < 0.0f || y1 < 0.0f || x0 >= n || y0 >= n) return false;
  first = static_cast<int>(std::max(y0, 0.0f));
  last = static_cast<int>(std::min(y1, n - 1.0f));
  for (int v = first; v <= last; ++v) {
    // The stretch of the axis (t in -1..1) within r of the row's band,
    // widened by r across.
    const float lo = static_cast<float>(v) - r, hi = static_cast<float>(v + 1) + r;
    float t0 = -1.0f, t1 = 1.0f;
    if (std::abs(along.y) > 1e-6f) {
      const float a = (lo - c.y) / along.y, b = (hi - c.y) / along.y;
      t0 = std::max(t0, std::min(a, b));
      t1 = std::min(t1, std::max(a, b));
    } else if (c.y < lo || c.y > hi) {
      t1 = t0 - 1.0f;
    }
    rows[v] = 0;
    if (t0 > t1) continue;
    const float ua = c.x + along.x * t0, ub = c.x + along.x * t1;
    const float u0 = std::min(ua, ub) - r, u1 = std::max(ua, ub) + r;
    if (u1 < 0.0f || u0 >= n) continue;
    rows[v] = Bits(static_cast<int>(std::max(u0, 0.0f)), static_cast<int>(std::min(u1, n - 1.0f)));
  }
  return true;
}

void ShadowMap::Bind(int nearestUnit, int smoothUnit) const {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(nearestUnit));
  glBindTexture(GL_TEXTURE_2D, depth_);
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(smoothUnit));
  glBindTexture(GL_TEXTURE_2D, depth_);
  glBindSampler(static_cast<GLuint>(smoothUnit), smooth_);
  glActiveTexture(GL_TEXTURE0);
}

void ShadowMap::End() {
  // One call per mesh; the order within a mesh is the order added.
  std::stable_sort(queued_.begin(), queued_.end(),
                   [](const Caster& a, const Caster& b) { return a.mesh < b.mesh; });
  models_.clear();
  for (const Caster& c : queued_) {
    const float* m = &c.model[0][0];
    models_.insert(models_.end(), m, m + InstanceBuffer::kModelFloats);
  }
  instances_->Fill(models_.data(), models_.size());
  Shader::SetAt(viewProjLocation_, lightViewProj_);
  for (std::size_t i = 0; i < queued_.size();) {
    std::size_t end = i + 1;
    while (end < queued_.size() && queued_[end].mesh == queued_[i].mesh) ++end;
    queued_[i].mesh->DrawInstances(*instances_, InstanceBuffer::ModelLayout(), i,
                                   static_cast<int>(end - i));
    ++drawCalls_;
    i = end;
  }
  glBindVertexArray(0);
  queued_.clear();
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFbo_));
  glViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
}

}  // namespace cs
