#include "platform/desktop/sdl_render_host.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstring>

#include "platform/desktop/font_set.h"

namespace desktop {

SdlRenderHost::SdlRenderHost(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {}
SdlRenderHost::~SdlRenderHost() = default;

bool SdlRenderHost::LoadPicture(const std::string& path, render::Picture& picture, std::string& error) {
  const std::string file = assetRoot_ + "/" + path;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) {
    error = std::string("cannot load ") + file + ": " + IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = std::string("cannot convert ") + file + ": " + SDL_GetError();
    return false;
  }
  picture.width = rgba->w;
  picture.height = rgba->h;
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  picture.rgba.resize(row * static_cast<std::size_t>(rgba->h));
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(picture.rgba.data() + row * static_cast<std::size_t>(y),
                static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch, row);
  SDL_FreeSurface(rgba);
  return true;
}

bool SdlRenderHost::OpenFonts(int pixelSize, std::string& error) {
  auto fonts = std::make_unique<FontSet>(pixelSize);
  if (!fonts->Init(error)) return false;
  fonts_ = std::move(fonts);
  return true;
}

float SdlRenderHost::LineHeight() const { return fonts_ ? static_cast<float>(TTF_FontHeight(fonts_->main(true))) : 0.0f; }

bool SdlRenderHost::RenderGlyph(std::uint32_t codepoint, bool bold, render::GlyphPicture& glyph) {
  if (!fonts_) return false;
  TTF_Font* font = fonts_->For(codepoint, bold);
  if (!font) return false;
  int minx, maxx, miny, maxy, advance;
  if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
  glyph.advance = static_cast<float>(advance);
  glyph.yOffset = static_cast<float>(TTF_FontAscent(fonts_->main(true)) - TTF_FontAscent(font));
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
  if (!rendered) return true;  // a space: advance only
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return true;
  glyph.width = rgba->w;
  glyph.height = rgba->h;
  glyph.coverage.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
  for (int y = 0; y < rgba->h; ++y) {
    const auto* src = static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x)
      glyph.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) + static_cast<std::size_t>(x)] = src[x * 4 + 3];
  }
  SDL_FreeSurface(rgba);
  return true;
}

void SdlRenderHost::Log(const std::string& line) { SDL_Log("%s", line.c_str()); }

void SdlRenderHost::ReturnFreedMemory() {
#if defined(__GLIBC__)
  // glibc keeps freed heap for later allocations; a scene's leftovers are given back.
  malloc_trim(0);
#endif
}

}  // namespace desktop
