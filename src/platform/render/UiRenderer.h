#pragma once
// Draws the interface over the 3D view: the engine's UiServer's draw list,
// which the UI elements keep up themselves (canvases by sort order, nested
// canvases with overrideSorting at their own order, and within a canvas its
// graphics in hierarchy order, so later siblings and children are on top, as
// pointer hits see them). No canvas tree is walked here. Rectangles come from
// the UI layout (RectTransform::LayoutRects at the root canvas's scale).
//
// Images: colour times the tint of a Button that targets them
// (Button::stateColor), fills (horizontal, vertical, radial), rounded
// corners on plain panels; pictures from their pixels, from a file named by
// the sprite (decoded once by platform/image, see SpriteFileCache; uploaded
// once), or built-in shapes named "shape:star", "shape:circle" and
// "shape:ring". Texts: SDL2_ttf, wrapped to the rectangle, aligned, with a
// soft drop shadow.
//
// Needs a current GL context for its whole life.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace cs {

class Engine;
class FontCache;
class Image;
class InstanceBuffer;
class ProgramCache;
class Shader;
class FileSource;
class SpriteFileCache;
class Text;
struct Rect;
struct Sprite;

class UiRenderer {
 public:
  // Its programs come from `programs` when given (see ProgramCache), which
  // outlives it.
  // Pictures and fonts are read from `files`.
  UiRenderer(std::shared_ptr<const FileSource> files, std::string assetDir,
             ProgramCache* programs = nullptr);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool ok() const;
  void Draw(Engine& engine, glm::ivec2 screen);
  // For a lost GL context (Renderer): everything GL it holds (programs, the
  // quad, pictures' and texts' textures) freed, then made again: the
  // programs it had at once, a texture when what it shows is next drawn.
  void FreeGpuObjects();
  void MakeGpuObjects();
  void EndFrame();
  int drawCalls() const { return drawCalls_; }

 private:
  struct Frame;
  void DrawImage(const Image& image, glm::vec4 tint, Frame& frame);
  void DrawText(const Text& text, Frame& frame);
  // The focus ring around `around` (screen pixels).
  void DrawRing(const Rect& around, Frame& frame);
  // Texture of a picture (0 = none), and its shape code.
  unsigned Texture(const Sprite& sprite, int& shape);

  // The picture files sprites name, under the asset folder.
  std::unique_ptr<SpriteFileCache> files_;
  // What an element's texture holds: nothing, a picture's colours, or a
  // text's coverage in one channel (drawn as white with that alpha).
  enum TextureKind { kNoTexture = 0, kPicture = 1, kCoverage = 2 };
  // The program of one kind of element (see the shader), built on first use.
  Shader& Program(TextureKind texture, int shape, bool rounded, int fill);
  static constexpr int kProgramCount = 96;
  std::vector<std::unique_ptr<Shader>> programs_;
  std::vector<int> remake_;     // the programs' keys FreeGpuObjects let go
  ProgramCache* programCache_;  // may be null
  Shader* shader_ = nullptr;    // the plain one: whether the shader builds
  Shader* current_ = nullptr;
  // The frame's quads in drawing order, each an element (a text and its
  // shadow two, the focus ring four), and their per-instance values; kept
  // for the memory.
  struct Quad {
    Shader* program = nullptr;
    unsigned texture = 0;
    glm::vec4 rect{0.0f};  // pixels, origin lower-left
    glm::vec4 color{1.0f};
    float radius = 0.0f;
    int fill = 0;  // Image::FillMethod; a filled quad is drawn alone
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = false;
  };
  std::vector<Quad> quads_;
  std::vector<float> floats_;
  std::unique_ptr<InstanceBuffer> instances_;
  glm::vec2 screen_{0.0f};
  std::unique_ptr<FontCache> fonts_;
  unsigned vao_ = 0, vbo_ = 0;
  int drawCalls_ = 0;
  void FreeTexture(unsigned texture);  // 0: none

  // Textures of pictures made from pixels, by the pixels' address; each
  // watches its pixels and is freed at the end of the frame they are gone.
  struct PixelTexture {
    std::weak_ptr<const std::vector<std::uint8_t>> pixels;
    unsigned texture = 0;
  };
  std::map<const void*, PixelTexture> pixelTextures_;
  // Pictures from files, by the sprite's name, for the renderer's life (the
  // game's few picture files), uploaded from files_; 0 = none.
  std::map<std::string, unsigned> fileTextures_;
};

}  // namespace cs
