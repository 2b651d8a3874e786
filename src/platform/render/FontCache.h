#pragma once
// TrueType text for the UI renderer (SDL2_ttf): fonts by name and pixel
// size, and each drawn string as a GL texture (its coverage, one channel),
// kept while it is drawn and let go a few seconds after it stops being drawn.
// Needs a current GL context for its whole life.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

namespace cs {

class FileSource;

class FontCache {
 public:
  // Fonts are looked up as <dir>/<name>.ttf in `dirs`, in order, and read
  // from `files` (each file once, kept while a font made from it lives).
  FontCache(std::shared_ptr<const FileSource> files, std::vector<std::string> dirs);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  struct TextTexture {
    unsigned texture = 0;
    glm::ivec2 size{0};  // pixels
    int lastUsed = 0;    // frame
  };
  enum class Align { Left, Center, Right };
  // The texture of `text` in font `name` at `pixels` line height, lines
  // broken at `wrapWidth` pixels (0: only at newlines). Null when the font
  // is missing or the string is empty.
  const TextTexture* Get(const std::string& name, int pixels, const std::string& text,
                         int wrapWidth, Align align);
  // Frees strings not drawn for a while.
  void EndFrame();
  // Frees every string's texture (the fonts stay open): each is drawn again
  // when next asked for. For a lost GL context.
  void FreeTextures();
  bool ok() const { return ok_; }

 private:
  void* Font(const std::string& name, int pixels);  // TTF_Font*

  // The bytes of a font file, which SDL2_ttf reads from as long as a font
  // made from them is open; each file read once.
  std::shared_ptr<const std::string> FontFile(const std::string& path);

  std::shared_ptr<const FileSource> files_;
  std::vector<std::string> dirs_;
  std::map<std::string, std::shared_ptr<const std::string>> fontFiles_;  // by path
  bool ok_ = false;
  int frame_ = 0;
  std::map<std::pair<std::string, int>, void*> fonts_;
  std::map<std::tuple<std::string, int, std::string, int, int>, TextTexture> texts_;
};

}  // namespace cs
