/*
 * Picks a font for each code point and turns the glyph into a coverage bitmap with its metrics.
 * Init has to succeed before glyphs are rendered, since their offsets are measured from the bold
 * main font. RenderGlyph asks For, which tries the main font and turns to OpenFallback only on a
 * miss. That looks for the CJK face at fixed paths, then through an fc-match child process, and
 * remembers the outcome per weight, failure included. The FontSet owns the fonts it hands out and
 * closes them in its destructor.
 */
#include "tools/baker/font_set.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

// POSIX leaves this for the program to declare; it passes the baker's own environment on to
// fc-match.
extern char** environ;

namespace baker {

namespace {

// Regular first, then bold: Init copies this order into main_, which is indexed by bold ? 1 : 0.
constexpr const char* kMainFiles[2] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};
// Where Debian's fonts-noto-cjk puts the collections.
constexpr const char* kCjkRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kCjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
// The Chinese captions are Simplified Chinese; the collections' first face is the
// Japanese one, whose forms of some shared characters differ.
constexpr const char* kCjkFamily = "Noto Sans CJK SC";
constexpr std::size_t kMaxFcMatchOutput = 4096;

// The error_code overload does not throw on a missing or unreadable path; it yields false.
bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::optional<FontFace> AskFontconfigForCjk(bool bold) {
  // fc-match runs with a fixed argument list, no shell; its output is read up to a bound.
  int pipeEnds[2];
  // Close-on-exec keeps both pipe ends out of the child's program. The copy that dup2 makes as its
  // standard output does not carry the flag and stays open.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // Kept as strings because argv needs writable char pointers. The format holds a real newline,
  // the separator that ParseFcMatch splits on.
  std::string program = "fc-match", format = "-f", fields = "%{file}\n%{index}";
  std::string pattern = std::string(kCjkFamily) + (bold ? ":bold" : "");
  char* argv[] = {program.data(), format.data(), fields.data(), pattern.data(), nullptr};
  pid_t child = 0;
  // posix_spawnp returns its error number rather than setting errno.
  const int spawned = posix_spawnp(&child, "fc-match", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or read would wait for ever instead of seeing the end of
  // the output.
  close(pipeEnds[1]);
  std::string output;
  if (spawned == 0) {
    char buffer[512];
    while (output.size() < kMaxFcMatchOutput) {
      const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      // Appends no more than the bound allows: with 4000 bytes held and 512 just read, only 96 are
      // added.
      output.append(buffer, std::min(static_cast<std::size_t>(n), kMaxFcMatchOutput - output.size()));
    }
  }
  close(pipeEnds[0]);  // before the wait: a child still writing then ends on a broken pipe
  if (spawned != 0) return std::nullopt;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal, such as the broken pipe, counts as a failure just like a non-zero
  // exit.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return ParseFcMatch(output);
}

// Splits "/dir/font.ttc\n2" into the file and face 2, after dropping one trailing newline.
std::optional<FontFace> ParseFcMatch(std::string_view output) {
  if (!output.empty() && output.back() == '\n') output.remove_suffix(1);
  const std::size_t newline = output.find('\n');
  if (newline == std::string_view::npos) return std::nullopt;
  const std::string_view file = output.substr(0, newline), index = output.substr(newline + 1);
  // A NUL is refused because c_str() would end the path there and name another file.
  if (file.empty() || file.front() != '/' || file.find('\0') != std::string_view::npos) return std::nullopt;
  // Three digits at most keep the sum below from overflowing. A further line of output lands in
  // the index and fails the digit test, as in "2\n3".
  if (index.empty() || index.size() > 3 || !std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  FontFace face{std::string(file), 0};
  for (char c : index) face.index = face.index * 10 + (c - '0');
  if (!IsRegularFile(face.file)) return std::nullopt;
  return face;
}

// Entries can be null: Init may have stopped half-way, and a fallback may never have been needed
// or found.
FontSet::~FontSet() {
  for (TTF_Font* font : main_)
    if (font) TTF_CloseFont(font);
  for (const Fallback& fallback : fallback_)
    if (fallback.font) TTF_CloseFont(fallback.font);
}

// When the second font fails, the first stays in main_ for the destructor to close.
bool FontSet::Init(std::string& error) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error = std::string("SDL_ttf start-up failed: ") + TTF_GetError();
    return false;
  }
  for (int k = 0; k < 2; ++k) {
    main_[k] = TTF_OpenFont(kMainFiles[k], pixelSize_);
    if (!main_[k]) {
      error = std::string("cannot open font ") + kMainFiles[k] + ": " + TTF_GetError();
      return false;
    }
  }
  return true;
}

TTF_Font* FontSet::For(std::uint32_t codepoint, bool bold) {
  TTF_Font* font = main(bold);
  if (font && TTF_GlyphIsProvided32(font, codepoint)) return font;
  font = OpenFallback(bold);
  return font && TTF_GlyphIsProvided32(font, codepoint) ? font : nullptr;
}

float FontSet::LineHeight() const { return main(true) ? static_cast<float>(TTF_FontHeight(main(true))) : 0.0f; }

// True with no bitmap is a valid result: then only advance and yOffset are set, and width, height
// and coverage keep what the caller passed in.
bool FontSet::RenderGlyph(std::uint32_t codepoint, bool bold, render::GlyphPicture& glyph) {
  TTF_Font* font = For(codepoint, bold);
  if (!font) return false;
  int minx, maxx, miny, maxy, advance;
  if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
  glyph.advance = static_cast<float>(advance);
  // Puts both fonts on one baseline. With a main ascent of 30 and a fallback ascent of 35, the
  // offset is -5, so the taller picture starts 5 pixels higher.
  glyph.yOffset = static_cast<float>(TTF_FontAscent(main(true)) - TTF_FontAscent(font));
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
  if (!rendered) return true;  // a space: advance only
  // RGBA32 means the byte order R, G, B, A on every platform, so alpha is byte 3 of each pixel.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return true;
  glyph.width = rgba->w;
  glyph.height = rgba->h;
  glyph.coverage.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
  for (int y = 0; y < rgba->h; ++y) {
    // Surface rows may be padded, so the source steps by pitch while coverage is packed by width.
    const auto* src = static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x)
      glyph.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) + static_cast<std::size_t>(x)] = src[x * 4 + 3];
  }
  SDL_FreeSurface(rgba);
  return true;
}

TTF_Font* FontSet::OpenFallback(bool bold) {
  Fallback& fallback = fallback_[bold ? 1 : 0];
  if (fallback.tried) return fallback.font;
  // Set before the search, so a failed one is not repeated: fc-match runs and the warning appears
  // at most once per weight.
  fallback.tried = true;
  // Debian's own place first: no process to start. The Simplified Chinese face by name.
  // Bold text takes the regular weight when only that is there.
  const char* const files[2] = {bold ? kCjkBold : kCjkRegular, bold ? kCjkRegular : nullptr};
  for (const char* file : files) {
    if (!file || !IsRegularFile(file)) continue;
    // The face count is known only once a face is open, so faces starts at 1 and is corrected at
    // index 0. If the wanted family is face 2, faces 0 and 1 are opened and closed on the way.
    for (long index = 0, faces = 1; index < faces && !fallback.font; ++index) {
      TTF_Font* font = TTF_OpenFontIndex(file, pixelSize_, index);
      if (!font) break;
      if (index == 0) faces = TTF_FontFaces(font);
      const char* family = TTF_FontFaceFamilyName(font);
      if (family && std::string_view(family) == kCjkFamily) fallback.font = font;
      else TTF_CloseFont(font);
    }
    if (fallback.font) return fallback.font;
  }
  if (const std::optional<FontFace> face = AskFontconfigForCjk(bold)) {
    fallback.font = TTF_OpenFontIndex(face->file.c_str(), pixelSize_, face->index);
    if (!fallback.font) SDL_Log("text: cannot open font %s (face %d): %s", face->file.c_str(), face->index, TTF_GetError());
    return fallback.font;
  }
  SDL_Log("text: no %s font found (Debian package fonts-noto-cjk); characters DejaVu Sans lacks draw as blanks", kCjkFamily);
  return nullptr;
}

}  // namespace baker
