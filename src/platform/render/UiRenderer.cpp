/*
 * Collects the interface's images, texts and focus ring as coloured quads, then draws them over
 * the screen with instanced OpenGL calls. Draw walks the UiServer's list in order. DrawImage,
 * DrawText and DrawRing append to quads_, and a second pass joins neighbouring quads that share a
 * program and texture into one call. Programs are built on first use from a key of texture kind,
 * shape, rounding and fill, and textures are cached until their pixels die or FreeGpuObjects runs.
 * After FreeGpuObjects, MakeGpuObjects must run before ok or Draw, since both dereference shader_.
 * EndFrame, separate from Draw, releases textures whose pixels have no holder left.
 */
#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <epoxy/gl.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/image/SpriteFileCache.h"
#include "platform/render/FontCache.h"
#include "platform/render/GpuObjects.h"
#include "platform/render/InstanceBuffer.h"
#include "platform/render/Shader.h"
#include "platform/render/ShaderCode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiServer.h"

namespace cs {

namespace {

// One element's instance: rect (4), colour (4), radius (1), for the UI
// program's locations 1..3 (ShaderCode::kUiVertex).
constexpr InstanceBuffer::Attribute kQuadAttributes[] = {{1, 4}, {2, 4}, {3, 1}};
// Must equal the sum of the attribute sizes above (4 + 4 + 1) and the length of the array Draw
// fills per quad. Quad i starts at float 9 * i, so a mismatch would shift every instance after the
// first.
constexpr std::size_t kQuadFloats = 9;

}  // namespace

namespace {}  // namespace

// What the element being drawn needs to know of its surroundings. Draw rewrites scale whenever the
// root canvas changes, so it holds only for the current item.
struct UiRenderer::Frame {
  glm::vec2 screen{0.0f};
  float scale = 1.0f;  // screen pixels per canvas unit
};

UiRenderer::UiRenderer(std::shared_ptr<const FileSource> files, std::string assetDir,
                       ProgramCache* programs)
    : files_(std::make_unique<SpriteFileCache>(files, assetDir)), programCache_(programs) {
  // The game ships its fonts in its data folder, so text never depends on
  // what the system has installed.
  std::vector<std::string> fontDirs;
  if (!assetDir.empty()) fontDirs.push_back(assetDir + "/fonts");
  // The sprite cache was given the shared pointer in the initialiser list, so only here, at its
  // last use, may it be moved from.
  fonts_ = std::make_unique<FontCache>(std::move(files), std::move(fontDirs));
  MakeGpuObjects();
}

void UiRenderer::MakeGpuObjects() {
  // The slots are indexed by the key that Program computes, without a bounds check, so
  // kProgramCount must be greater than the largest key.
  programs_.resize(kProgramCount);
  // The plain quad program doubles as the health check: if it fails, ok() is false and Draw does
  // nothing, while the failure of another program drops only the elements that need it.
  shader_ = &Program(kNoTexture, 0, false, 0);
  if (!shader_->ok()) Log::Error("UI renderer: {}", shader_->error());
  // Undoes the packing in Program. Key 34 gives texture kind 34 / 32 = 1, shape (34 / 8) % 4 = 0,
  // rounded (34 / 4) % 2 = 0 and fill 34 % 4 = 2. On first construction the list is empty.
  for (const int key : remake_)
    Program(static_cast<TextureKind>(key / 32), (key / 8) % 4, (key / 4) % 2 != 0, key % 4);
  remake_.clear();
  // Two triangles that make up the unit square. The buffer never changes; position and size come
  // from each instance's rect.
  const float quad[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  GpuObjects::Made(2);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);
  instances_ = std::make_unique<InstanceBuffer>();
}

// Deletes GL objects, so the context they were made in must still be current.
UiRenderer::~UiRenderer() {
  FreeGpuObjects();
}

void UiRenderer::FreeGpuObjects() {
  // The kinds of element drawn so far get their programs again at once
  // (MakeGpuObjects); the pictures and texts are uploaded again from what
  // the engine holds (the sprites' pixels, the decoded files, the texts)
  // when next drawn.
  remake_.clear();
  // A slot's index is its key, so the indices of the filled slots are all that is needed to build
  // the same programs again. They must be noted before programs_ is cleared.
  for (std::size_t k = 0; k < programs_.size(); ++k)
    if (programs_[k]) remake_.push_back(static_cast<int>(k));
  for (auto& [k, t] : pixelTextures_) FreeTexture(t.texture);
  pixelTextures_.clear();
  for (auto& [k, t] : fileTextures_) FreeTexture(t);
  fileTextures_.clear();
  fonts_->FreeTextures();
  programs_.clear();
  instances_.reset();
  // Both point into programs_, whose shaders have just been destroyed.
  shader_ = current_ = nullptr;
  if (vao_) {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    GpuObjects::Freed(2);
  }
  vao_ = vbo_ = 0;
}

// Returns the program for one combination, compiling it on first request. A program that fails
// keeps its slot, so the error is logged once and not retried every frame; callers must check
// ok(). The shader sits behind a pointer, so the Shader addresses kept in quads stay valid while
// other programs are added.
Shader& UiRenderer::Program(TextureKind texture, int shape, bool rounded, int fill) {
  // Only the plain rectangle has a rounded variant. Dropping the flag for other shapes keeps one
  // combination from filling two slots.
  rounded = rounded && shape == 0;
  // Shape and fill each have two bits and rounded has one, so shape and fill must stay within 0..3
  // or they spill into the next field. Shape 2 with fill 3 and no texture kind bits gives 2 * 8 +
  // 3 = 19.
  const int key = (static_cast<int>(texture) * 4 + shape) * 8 + (rounded ? 1 : 0) * 4 + fill;
  auto& slot = programs_[static_cast<std::size_t>(key)];
  if (!slot) {
    const std::string source = "#define TEXTURED " + std::to_string(static_cast<int>(texture)) +
                               "\n#define SHAPE " + std::to_string(shape) + "\n#define ROUNDED " +
                               std::to_string(rounded ? 1 : 0) + "\n#define FILL " +
                               std::to_string(fill) + "\n" + ShaderCode::kUiFragment;
    slot = std::make_unique<Shader>(ShaderCode::kUiVertex, source, programCache_);
    if (!slot->ok()) Log::Error("UI renderer: program {}: {}", key, slot->error());
  }
  return *slot;
}

bool UiRenderer::ok() const {
  return shader_->ok() && fonts_->ok();
}

void UiRenderer::EndFrame() {
  fonts_->EndFrame();
  // Pictures made from pixels go with their last holder (a scene's images).
  std::vector<const void*> gone;
  // Keys are gathered first because erasing from the map inside this loop would invalidate its
  // iterator.
  for (const auto& [key, t] : pixelTextures_)
    if (t.pixels.expired()) gone.push_back(key);
  for (const void* key : gone) {
    FreeTexture(pixelTextures_[key].texture);
    pixelTextures_.erase(key);
  }
}

void UiRenderer::FreeTexture(unsigned texture) {
  // Zero marks a picture that could not be uploaded; it was never counted in GpuObjects, so it
  // must not be counted as freed.
  if (!texture) return;
  glDeleteTextures(1, &texture);
  GpuObjects::Freed();
}

void UiRenderer::Draw(Engine& engine, glm::ivec2 screen) {
  drawCalls_ = 0;
  if (!shader_->ok()) return;
  UiServer* server = UiServer::Find(engine);
  if (!server) return;  // nothing of the interface was ever enabled
  const std::vector<UiServer::DrawItem>& items = server->drawList();
  if (items.empty()) return;

  Frame frame;
  frame.screen = glm::vec2(screen);
  // Neither depth testing nor culling is turned on again at the end, so whatever draws next must
  // set the state it needs.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so the target keeps its coverage: a half transparent quad over an
  // opaque pixel gives 0.5 + 1 * 0.5 = 1. With the colour factors it would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  screen_ = frame.screen;
  // Forces the first run to bind its program and set uScreen again, as the GL program and the
  // screen size may have changed since the last Draw.
  current_ = nullptr;
  quads_.clear();
  const Canvas* root = nullptr;
  for (const UiServer::DrawItem& item : items) {
    // A canvas destroyed this frame draws nothing (its members leave at the
    // end of the frame); a graphic destroyed this frame still shows.
    if (item.root->IsPendingDestroy()) continue;
    if (item.root != root) {
      root = item.root;
      frame.scale = root->scaleFactor();
    }
    if (item.image) {
      glm::vec4 tint(1.0f);
      if (item.tint && !item.tint->IsPendingDestroy()) tint = item.tint->stateColor();
      DrawImage(*item.image, tint, frame);
    } else if (item.text) {
      DrawText(*item.text, frame);
    }
  }
  // The keyboard's and the pad's focus, over everything: the focused
  // control is the topmost element where it is.
  if (const UiFocus* focus = UiFocus::Find(engine))
    if (const std::optional<Rect> ring = focus->ringRect()) DrawRing(*ring, frame);
  // Every quad's values in one buffer; each run of quads alike (program,
  // picture, no fill) one draw call, in the list's order.
  floats_.clear();
  for (const Quad& q : quads_) {
    const float v[kQuadFloats] = {q.rect.x,  q.rect.y,  q.rect.z,  q.rect.w, q.color.r,
                                  q.color.g, q.color.b, q.color.a, q.radius};
    floats_.insert(floats_.end(), v, v + kQuadFloats);
  }
  instances_->Fill(floats_.data(), floats_.size());
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  const InstanceBuffer::Layout layout(kQuadAttributes);
  for (std::size_t i = 0; i < quads_.size();) {
    const Quad& q = quads_[i];
    std::size_t end = i + 1;
    // Runs join only neighbours, because list order is paint order and sorting would change what
    // covers what. Quads alike as A A B A take three calls. A filled quad goes alone, since its
    // fill values are uniforms and not instance data.
    while (end < quads_.size() && q.fill == 0 && quads_[end].fill == 0 &&
           quads_[end].program == q.program && quads_[end].texture == q.texture)
      ++end;
    if (q.program != current_) {
      current_ = q.program;
      current_->Use();
      current_->Set("uScreen", screen_);
      current_->Set("uTexture", 0);
    }
    if (q.fill != 0) {
      current_->Set("uFillAmount", q.fillAmount);
      current_->Set("uFillOrigin", q.fillOrigin);
      current_->Set("uFillClockwise", q.fillClockwise ? 1 : 0);
    }
    if (q.texture) glBindTexture(GL_TEXTURE_2D, q.texture);
    // The attributes start at instance i of the shared buffer, so one Fill serves every run.
    instances_->Attach(layout, i);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(end - i));
    ++drawCalls_;
    i = end;
  }
  InstanceBuffer::Detach(layout);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

// Returns the texture to draw the sprite with, or 0 for none. With 0, shape tells which built-in
// form to draw: names starting with "shape:" choose it, and an unknown kind falls back to the
// plain rectangle. Uploads happen while quads are being collected, so they cannot disturb the
// bindings of the drawing loop.
unsigned UiRenderer::Texture(const Sprite& sprite, int& shape) {
  shape = 0;
  if (sprite.empty()) return 0;
  if (sprite.name.starts_with("shape:")) {
    const std::string kind = sprite.name.substr(6);
    shape = kind == "star" ? 1 : kind == "circle" ? 2 : kind == "ring" ? 3 : 0;
    return 0;
  }
  auto upload = [](const std::uint8_t* pixels, int w, int h) {
    unsigned t = 0;
    glGenTextures(1, &t);
    GpuObjects::Made();
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
  };
  if (sprite.pixels) {
    auto it = pixelTextures_.find(sprite.pixels.get());
    if (it != pixelTextures_.end() && !it->second.pixels.expired()) return it->second.texture;
    // New pixels at the address of freed ones: the old texture is not theirs.
    if (it != pixelTextures_.end()) {
      FreeTexture(it->second.texture);
      pixelTextures_.erase(it);
    }
    // Four bytes per pixel: 64 by 32 needs 8192. A shorter buffer is not uploaded, as glTexImage2D
    // would read past its end.
    const auto need = static_cast<std::size_t>(sprite.textureSize.x) *
                      static_cast<std::size_t>(sprite.textureSize.y) * 4;
    unsigned t = 0;
    if (sprite.textureSize.x > 0 && sprite.textureSize.y > 0 && sprite.pixels->size() >= need)
      t = upload(sprite.pixels->data(), sprite.textureSize.x, sprite.textureSize.y);
    // Stored even when t is 0, so that unusable pixels are not examined again on each draw.
    pixelTextures_[sprite.pixels.get()] = PixelTexture{sprite.pixels, t};
    return t;
  }
  auto it = fileTextures_.find(sprite.name);
  if (it != fileTextures_.end()) return it->second;
  // Decoded once by the image module; uploaded once here.
  unsigned t = 0;
  if (const Sprite* file = files_->Find(sprite.name); file && file->pixels)
    t = upload(file->pixels->data(), file->textureSize.x, file->textureSize.y);
  // A missing picture is remembered as 0 too, so the file is not looked for again until
  // FreeGpuObjects clears the map.
  fileTextures_[sprite.name] = t;
  return t;
}

void UiRenderer::DrawImage(const Image& image, glm::vec4 tint, Frame& frame) {
  const RectTransform* rt = image.rectTransform();
  if (!rt) return;
  const glm::vec4 color = image.color * tint;
  if (color.a <= 0.002f) return;
  if (image.fillMethod != Image::FillMethod::None && image.fillAmount() <= 0.0f) return;
  const Rect r = rt->LayoutRects(frame.scale).screen;
  if (r.size.x <= 0.5f || r.size.y <= 0.5f) return;
  int shape = 0;
  const unsigned texture = Texture(image.activeSprite(), shape);
  // Plain panels get rounded corners, except ones that cover the screen.
  float radius = 0.0f;
  // The one pixel of slack lets a panel 1919.5 wide on a 1920 screen still count as covering it;
  // rounding would let the scene show through at the corners.
  const bool coversScreen = r.size.x >= frame.screen.x - 1.0f && r.size.y >= frame.screen.y - 1.0f;
  if (!texture && shape == 0 && !coversScreen)
    radius = std::min(std::min(r.size.x, r.size.y) * 0.5f, 12.0f * frame.scale);
  // Keeps the value within the two bits the program key has for it.
  const int fill = std::clamp(static_cast<int>(image.fillMethod), 0, 3);
  Shader& sh = Program(texture != 0 ? kPicture : kNoTexture, shape, radius > 0.0f, fill);
  if (!sh.ok()) return;
  Quad q;
  q.program = &sh;
  q.texture = texture;
  q.rect = glm::vec4(r.min, r.size);
  q.color = color;
  q.radius = radius;
  q.fill = fill;
  if (fill != 0) {
    q.fillAmount = image.fillAmount();
    q.fillOrigin = image.fillOrigin;
    q.fillClockwise = image.fillClockwise;
  }
  quads_.push_back(q);
}

void UiRenderer::DrawRing(const Rect& around, Frame& frame) {
  Shader& sh = Program(kNoTexture, 0, true, 0);
  if (!sh.ok()) return;
  // A bright band a little outside the control, 4 canvas units thick.
  const float t = std::max(3.0f, 4.0f * frame.scale), gap = std::max(2.0f, 3.0f * frame.scale);
  const glm::vec2 lo = around.min - glm::vec2(gap + t), hi = around.max() + glm::vec2(gap + t);
  const glm::vec2 size = hi - lo;
  // The bars overlap at the corners, which does not show because the colour is opaque. They share
  // one program, so the ring joins into a single run.
  const Rect bars[] = {{lo, {size.x, t}},
                       {{lo.x, hi.y - t}, {size.x, t}},
                       {lo, {t, size.y}},
                       {{hi.x - t, lo.y}, {t, size.y}}};
  Quad q;
  q.program = &sh;
  q.color = glm::vec4(1.0f, 0.86f, 0.18f, 1.0f);
  q.radius = t * 0.5f;
  for (const Rect& r : bars) {
    q.rect = glm::vec4(r.min, r.size);
    quads_.push_back(q);
  }
}

void UiRenderer::DrawText(const Text& text, Frame& frame) {
  const RectTransform* rt = text.rectTransform();
  if (!rt || text.text.empty() || text.color.a <= 0.002f) return;
  const RectTransform::Rects rects = rt->LayoutRects(frame.scale);
  const Rect r = rects.screen;
  // Canvas scale times every element scale on the way (tweens included).
  const float layoutHeight = rects.local.size.y;
  // Comparing the height on screen with the layout height gives the whole scale: 60 over 40 is
  // 1.5, so font size 20 is rasterised at 30 pixels instead of being stretched. A layout without
  // height falls back to the canvas scale.
  const float scale = layoutHeight > 0.0f ? r.size.y / layoutHeight : frame.scale;
  const int pixels = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale));
  if (pixels < 3) return;
  using A = Text::Alignment;
  const A al = text.alignment;
  const int col = (al == A::UpperLeft || al == A::MiddleLeft || al == A::LowerLeft)      ? 0
                  : (al == A::UpperRight || al == A::MiddleRight || al == A::LowerRight) ? 2
                                                                                         : 1;
  const int row = (al == A::UpperLeft || al == A::UpperCenter || al == A::UpperRight)   ? 0
                  : (al == A::LowerLeft || al == A::LowerCenter || al == A::LowerRight) ? 2
                                                                                        : 1;
  const auto align = col == 0   ? FontCache::Align::Left
                     : col == 2 ? FontCache::Align::Right
                                : FontCache::Align::Center;
  const int wrap = r.size.x > 8.0f ? static_cast<int>(r.size.x) : 0;
  const FontCache::TextTexture* t = fonts_->Get(text.fontName, pixels, text.text, wrap, align);
  if (!t) return;
  const glm::vec2 size(t->size);
  glm::vec2 at;
  at.x = col == 0 ? r.min.x : col == 2 ? r.max().x - size.x : r.center().x - size.x * 0.5f;
  // Screen y grows upwards here, so upper rows hang from max().y and lower rows stand on min.y.
  at.y = row == 0 ? r.max().y - size.y : row == 2 ? r.min.y : r.center().y - size.y * 0.5f;
  // Whole pixels keep the glyph texels aligned with the screen, as a fraction would blur them.
  // Centring a texture 61 wide on 100 gives 69.5, which becomes 70.
  at = glm::floor(at + 0.5f);
  Shader& sh = Program(kCoverage, 0, false, 0);
  if (!sh.ok()) return;
  Quad q;
  q.program = &sh;
  q.texture = t->texture;
  // A soft shadow keeps light text readable over the bright sky (dark text
  // on light cards needs none); it joins the text's draw call.
  const float luma = 0.3f * text.color.r + 0.59f * text.color.g + 0.11f * text.color.b;
  // White (1.0) and pure green (0.59) get a shadow, pure red (0.3) does not. The shadow is pushed
  // before the text so that it lies underneath.
  if (luma > 0.5f) {
    // The offset grows with the text, at least one pixel: 30 pixel text drops by round(1.8) = 2,
    // to the right and down.
    const float drop = std::max(1.0f, std::round(static_cast<float>(pixels) * 0.06f));
    q.rect = glm::vec4(at + glm::vec2(drop, -drop), size);
    q.color = glm::vec4(0.0f, 0.0f, 0.0f, 0.45f * text.color.a);
    quads_.push_back(q);
  }
  q.rect = glm::vec4(at, size);
  q.color = text.color;
  quads_.push_back(q);
}

}  // namespace cs
