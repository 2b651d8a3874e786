#include "platform/render/FontCache.h"

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <epoxy/gl.h>

#include "platform/engine/FileSource.h"
#include "platform/engine/Log.h"
#include "platform/render/GpuObjects.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/sdl/TtfLibrary.h"

namespace cs {

namespace {
// Strings not drawn for this many frames are freed.
constexpr int kKeepFrames = 180;
// A font file larger than this is not one the game ships (DejaVu Sans is
// about 0.7 MB).
constexpr std::size_t kMaxFontBytes = 32u * 1024u * 1024u;

// The linked function tables (platform/sdl).
const SdlLibrary& Sdl() {
  return *SdlLibrary::Load();
}
const TtfLibrary& Ttf() {
  return *TtfLibrary::Load();
}
}  // namespace

FontCache::FontCache(std::shared_ptr<const FileSource> files, std::vector<std::string> dirs)
    : files_(std::move(files)), dirs_(std::move(dirs)) {
  ok_ = Ttf().Init() == 0;
  if (!ok_) Log::Error("text: {}", Sdl().GetError());
}

FontCache::~FontCache() {
  FreeTextures();
  // A name without a font of its own shares DejaVuSans' font: each open
  // font is closed once.
  std::set<void*> open;
  for (auto& [key, f] : fonts_)
    if (f && open.insert(f).second) Ttf().CloseFont(static_cast<TTF_Font*>(f));
  if (ok_) Ttf().Quit();
}

void* FontCache::Font(const std::string& name, int pixels) {
  if (!ok_) return nullptr;
  const auto key = std::make_pair(name, pixels);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = nullptr;
  for (const auto& dir : dirs_) {
    const std::string path = dir + "/" + name + ".ttf";
    const std::shared_ptr<const std::string> bytes = FontFile(path);
    if (!bytes) continue;
    // The memory stays ours (kept in fontFiles_ until the cache goes); the
    // stream over it is closed with the font.
    SDL_RWops* stream = Sdl().RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    font = stream ? Ttf().OpenFontRW(stream, 1, pixels) : nullptr;
    if (font) break;
    Log::Warning("text: {} is no font SDL2_ttf can read ({})", path, Sdl().GetError());
  }
  if (!font && name != "DejaVuSans") {
    Log::Warning("text: no font '{}', using DejaVuSans", name);
    font = static_cast<TTF_Font*>(Font("DejaVuSans", pixels));
    fonts_[key] = font;
    return font;
  }
  if (!font) Log::Error("text: no font '{}' in the font folders", name);
  fonts_[key] = font;
  return font;
}

std::shared_ptr<const std::string> FontCache::FontFile(const std::string& path) {
  if (auto it = fontFiles_.find(path); it != fontFiles_.end()) return it->second;
  std::shared_ptr<const std::string> bytes;
  if (files_ && files_->Exists(path)) {
    FileRead read = files_->ReadAll(path, kMaxFontBytes);
    if (read)
      bytes = std::make_shared<const std::string>(std::move(read.bytes));
    else
      Log::Warning("text: the font file {} cannot be read: {}", path, read.reason);
  }
  fontFiles_[path] = bytes;  // a missing file is remembered as missing
  return bytes;
}

const FontCache::TextTexture* FontCache::Get(const std::string& name, int pixels,
                                             const std::string& text, int wrapWidth, Align align) {
  if (!ok_ || text.empty() || pixels <= 0) return nullptr;
  const auto key = std::make_tuple(name, pixels, text, wrapWidth, static_cast<int>(align));
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  auto* font = static_cast<TTF_Font*>(Font(name, pixels));
  if (!font) return nullptr;
  Ttf().SetFontWrappedAlign(font, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER);
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* raw = Ttf().RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                      static_cast<Uint32>(std::max(0, wrapWidth)));
  if (!raw) return nullptr;
  // The text is white: only its coverage (alpha) is kept, one byte a pixel;
  // the UI's text program reads it as white with that alpha, which is what
  // the four bytes of a white RGBA picture gave.
  SDL_Surface* argb = Sdl().ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  Sdl().FreeSurface(raw);
  if (!argb) return nullptr;
  const auto width = static_cast<std::size_t>(argb->w);
  std::vector<std::uint8_t> coverage(width * static_cast<std::size_t>(argb->h));
  const auto* bytes = static_cast<const std::uint8_t*>(argb->pixels);
  for (int y = 0; y < argb->h; ++y) {
    std::uint32_t pixel = 0;
    for (std::size_t x = 0; x < width; ++x) {
      std::memcpy(&pixel, bytes + static_cast<std::ptrdiff_t>(y) * argb->pitch + 4 * x, 4);
      coverage[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(pixel >> 24);
    }
  }
  TextTexture t;
  t.size = {argb->w, argb->h};
  t.lastUsed = frame_;
  Sdl().FreeSurface(argb);
  glGenTextures(1, &t.texture);
  GpuObjects::Made();
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.size.x, t.size.y, 0, GL_RED, GL_UNSIGNED_BYTE,
               coverage.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return &texts_.emplace(key, t).first->second;
}

void FontCache::FreeTextures() {
  for (auto& [key, t] : texts_) glDeleteTextures(1, &t.texture);
  GpuObjects::Freed(static_cast<int>(texts_.size()));
  texts_.clear();
}

void FontCache::EndFrame() {
  ++frame_;
  for (auto it = texts_.begin(); it != texts_.end();) {
    // An entry last used in frame 10 survives at frame 190 (180 is not more than 180) and goes at
    // 191.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      glDeleteTextures(1, &it->second.texture);
      GpuObjects::Freed();
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace cs
