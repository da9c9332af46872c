/*
 * Draws a list of text commands onto an image. RunRecipe sets up one Context and hands each line
 * to Command, which splits it into tokens, reads numbers and paints from them through a Reader,
 * and draws at once; type goes on to DrawText or DrawParagraph. The Context carries the transform,
 * the tint and the open layers from one line to the next, so the order of lines matters. Recipe
 * units become pixels in Context::Map and MapLength, before the raster calls see them. A push must
 * meet its pop, and a begin its end, before the last line is done.
 */
#include "tools/baker/recipe.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/baker/fonts.h"
#include "tools/baker/recipe_file.h"

namespace baker {

namespace {

// A similarity transform: scale, then rotate, then move.
struct Xf {
  vec2 move{0.0f};
  float rotation = 0, scale = 1;
  vec2 Apply(vec2 p) const {
    // A positive angle turns +x towards +y, which looks clockwise with y down. With move (5, 0),
    // rotation 90 and scale 2, the point (10, 0) lands on (5, 20).
    const float c = std::cos(glm::radians(rotation)), s = std::sin(glm::radians(rotation));
    return move + vec2{p.x * c - p.y * s, p.x * s + p.y * c} * scale;
  }
  // This transform after `inner`.
  Xf Then(const Xf& inner) const { return {Apply(inner.move), rotation + inner.rotation, scale * inner.scale}; }
};

// Drawing state of one picture.
struct Context {
  Image* image;
  Fonts* fonts;
  const std::filesystem::path* baked;
  // Pixels per recipe unit, for example 5.12 when the shorter side is 512 pixels.
  float unit;
  Xf base, local;  // base: the pushes so far; local: the last tf
  // Reaches only the DrawImage calls for text, glyphs and pictures; filled shapes take their
  // colour from their paint alone.
  vec4 tint{1.0f};
  struct Saved {
    Xf base, local;
    vec4 tint;
  };
  // What pop puts back. Layers are not part of it: push/pop and begin/end are two separate stacks.
  std::vector<Saved> pushes;
  std::vector<Image> layers;  // begin/end stack; drawing goes to the top one

  // With a layer open the reference points into `layers`, so fetch it again after a begin or end
  // instead of keeping it.
  Image& target() { return layers.empty() ? *image : layers.back(); }
  vec2 Map(vec2 p) const { return base.Apply(local.Apply(p)) * unit; }
  // Lengths take both scales but neither rotation nor move. That is enough because a transform
  // scales x and y alike.
  float MapLength(float l) const { return l * base.scale * local.scale * unit; }
};

// The rest of a line after its first `count` tokens.
std::string Rest(const std::string& line, int count) {
  // Each round skips blanks and then one token, so pos ends just past the last token counted.
  // Cutting the raw line keeps the spacing inside the text, which joining tokens would lose. A
  // line with too few tokens gives an empty string.
  std::size_t pos = 0;
  for (int k = 0; k < count && pos != std::string::npos; ++k) {
    pos = line.find_first_not_of(" \t", pos);
    if (pos != std::string::npos) pos = line.find_first_of(" \t", pos);
  }
  return pos == std::string::npos ? "" : Trim(line.substr(pos));
}

// One line of text at pixel point `at` (see `text` in recipe.h for ALIGN).
bool DrawText(Context& ctx, const std::string& font, float size, vec2 at, const std::string& align, float maxWidth,
              const std::string& text, std::string& error) {
  // A missing letter falls back to left or baseline, so the one-letter alignments of DrawParagraph
  // work here as they are.
  const char h = align.empty() ? 'l' : align[0], v = align.size() > 1 ? align[1] : 'b';
  if (std::string("lcr").find(h) == std::string::npos || std::string("bmt").find(v) == std::string::npos ||
      align.size() > 2)
    return (error = "align '" + align + "' is not l, c or r, then b, m or t", false);
  // At least one pixel, however small the size or the scale.
  int px = std::max(1, static_cast<int>(std::lround(ctx.MapLength(size))));
  if (maxWidth > 0) {
    // Shrink until it fits; hinting makes widths step, so measure each try.
    const float limit = ctx.MapLength(maxWidth);
    for (int width = 0, tries = 0; tries < 40; ++tries) {
      if (!ctx.fonts->Measure(font, px, text, width, error)) return false;
      if (static_cast<float>(width) <= limit || px <= 4) break;
      // Scales the size by how far the line overshoots: 40 px measuring 300 wide against a limit
      // of 200 gives 26. The px - 1 makes each try smaller even when rounding would leave the size
      // unchanged, and the floor of 4 wins over the width limit.
      px = std::max(4, std::min(px - 1, static_cast<int>(std::floor(static_cast<float>(px) * limit / static_cast<float>(width)))));
    }
  }
  Image line;
  int ascent = 0;
  if (!ctx.fonts->RenderLine(font, px, text, line, ascent, error)) return false;
  // The line image has its baseline `ascent` rows below its top, so this puts the baseline on
  // at.y.
  float y = at.y - static_cast<float>(ascent);
  if (v != 'b') {
    // Middle and top alignment go by the rows that hold visible ink, not by the font's own height.
    // With ink in rows 10 to 29 the top is 10 and the middle (10 + 29 + 1) / 2 = 20; the 1 is
    // there because `bottom` is the last inked row, not the edge below it. A line of blanks has no
    // such rows and is an error.
    int top = -1, bottom = -1;
    for (int row = 0; row < line.height; ++row)
      for (int x = 0; x < line.width; ++x)
        if (line.at(x, row).a > 0.05f) {
          if (top < 0) top = row;
          bottom = row;
          break;
        }
    if (top < 0) return (error = "'" + text + "' has no ink", false);
    y = at.y - (v == 't' ? static_cast<float>(top) : static_cast<float>(top + bottom + 1) * 0.5f);
  }
  const float w = static_cast<float>(line.width);
  const float x = at.x - (h == 'c' ? w * 0.5f : h == 'r' ? w : 0.0f);
  // Whole pixels, so hinted stems stay sharp.
  DrawImage(ctx.target(), line, {std::round(x), std::round(y)}, {w, static_cast<float>(line.height)}, ctx.tint);
  return true;
}

// Pieces a line may break between: words, and single Chinese or Japanese
// characters, with closing punctuation kept on the piece before it.
struct Piece {
  std::string text;
  // Whether to put a space back when this piece joins the one before it on the same line. A piece
  // that begins a line ignores it.
  bool spaceBefore = false;
};

// Splits UTF-8 text for DrawParagraph. "ab中，文" becomes "ab", "中，" and "文": the wide character
// starts a piece, the comma sticks to it, and the next wide character starts another.
std::vector<Piece> Pieces(const std::string& text) {
  static const std::string kClosing = "，。、；：！？）」』》…";
  static const std::string kOpening = "（「『《";
  std::vector<Piece> pieces;
  bool space = false, prevWide = false, afterOpening = false;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte tells how long the character is, so a piece boundary does not fall inside a
    // valid UTF-8 character.
    const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    const std::string ch = text.substr(i, len);
    i += len;
    if (ch == " ") {
      // Only remembered here, so a run of spaces counts as one and spaces at the end vanish.
      space = true;
      continue;
    }
    // Goes by byte length, so any character of three or more bytes counts as wide, not just
    // Chinese and Japanese ones.
    const bool wide = len >= 3;
    bool start = false;
    // A space or the start of the text outranks the punctuation rules. After that, closing marks
    // join the piece before them and whatever follows an opening mark joins that mark; otherwise a
    // break is allowed on either side of a wide character.
    if (pieces.empty() || space) start = true;
    else if (kClosing.find(ch) != std::string::npos || afterOpening) start = false;
    else start = wide || prevWide;
    if (start) pieces.push_back({ch, space});
    else pieces.back().text += ch;
    prevWide = wide;
    afterOpening = kOpening.find(ch) != std::string::npos;
    space = false;
  }
  return pieces;
}

// Breaks the text into lines greedily, measuring at the full size, then has DrawText draw them one
// by one. `at` is in recipe units here, whereas DrawText takes pixels.
bool DrawParagraph(Context& ctx, const std::string& font, float size, vec2 at, float width, float lead,
                   const std::string& align, const std::string& text, std::string& error) {
  if (align != "l" && align != "c" && align != "r") return (error = "align '" + align + "' is not l, c or r", false);
  const int px = std::max(1, static_cast<int>(std::lround(ctx.MapLength(size))));
  const float limit = ctx.MapLength(width);
  std::vector<std::string> lines;
  std::size_t from = 0;
  // The break is the two characters backslash and n, hence the step of 2. Using <= lets a break at
  // the very end still add its empty line; without one, `to` is the text size and the step ends
  // the loop.
  while (from <= text.size()) {
    std::size_t to = text.find("\\n", from);
    if (to == std::string::npos) to = text.size();
    std::string current;
    for (const Piece& piece : Pieces(text.substr(from, to - from))) {
      const std::string joined = current.empty() ? piece.text : current + (piece.spaceBefore ? " " : "") + piece.text;
      int w = 0;
      if (!ctx.fonts->Measure(font, px, joined, w, error)) return false;
      // A single piece wider than the column still gets a line to itself, and DrawText then sets
      // that line smaller to fit.
      if (static_cast<float>(w) > limit && !current.empty()) {
        lines.push_back(current);
        current = piece.text;
      } else {
        current = joined;
      }
    }
    // Empty lines are stored too, so a double break leaves a gap of one line.
    lines.push_back(current);
    from = to + 2;
  }
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].empty()) continue;
    // The offset is added before mapping, so the baselines follow the scale and rotation in force.
    // With a lead of 6 the third line sits 12 units down.
    const vec2 baseline = at + vec2(0, lead * static_cast<float>(k));
    if (!DrawText(ctx, font, size, ctx.Map(baseline), align, width, lines[k], error)) return false;
  }
  return true;
}

// Walks the tokens of one command. The methods move `i` on only past tokens they accept, so after
// a failure it stays on the one at fault. It holds a reference, so the token list must outlive it.
struct Reader {
  const std::vector<std::string>& t;
  std::size_t i = 1;
  std::string error;
  bool Float(float& out) {
    if (i >= t.size()) return Fail("missing number");
    char* end = nullptr;
    out = std::strtof(t[i].c_str(), &end);
    // The whole token has to be a number: "3px" stops at the p and is refused.
    if (*end != '\0') return Fail("'" + t[i] + "' is not a number");
    ++i;
    return true;
  }
  bool Color(vec4& out) {
    if (i >= t.size()) return Fail("missing colour");
    bool ok = false;
    out = ParseColor(t[i], ok);
    if (!ok) return Fail("'" + t[i] + "' is not a colour (#rrggbb or #rrggbbaa)");
    ++i;
    return true;
  }
  // Reads a paint and places its gradient points in pixels, under the transform in force at that
  // moment.
  bool PaintSpec(const Context& ctx, Paint& paint) {
    if (i >= t.size()) return Fail("missing paint");
    if (t[i] == "lin" || t[i] == "rad") {
      const bool linear = t[i] == "lin";
      ++i;
      float a, b, c, d = 0;
      if (!Float(a) || !Float(b) || !Float(c) || (linear && !Float(d))) return false;
      paint.kind = linear ? Paint::Linear : Paint::Radial;
      paint.p0 = ctx.Map({a, b});
      // A radial paint keeps its pixel radius in p1.x; p1 is not a point there.
      paint.p1 = linear ? ctx.Map({c, d}) : vec2(ctx.MapLength(c), 0);
      return Color(paint.c0) && Color(paint.c1);
    }
    vec4 c;
    if (!Color(c)) return false;
    paint = Paint::Color(c);
    return true;
  }
  // The first message wins. Callers use this through Fail(""), which returns false and leaves a
  // message already set by DrawText or DrawParagraph alone.
  bool Fail(std::string what) {
    if (error.empty()) error = std::move(what);
    return false;
  }
};

// Runs one line; a blank one does nothing and succeeds. The reads are chained with &&, which fixes
// their left-to-right order and stops at the first bad token.
bool Command(Context& ctx, const std::string& line, std::string& error) {
  const std::vector<std::string> t = Tokens(line);
  if (t.empty()) return true;
  const std::string& op = t[0];
  Reader r{t, 1, {}};
  Paint paint;
  // The paint comes last on the line, so call this only once the numbers before it have been read.
  auto fill = [&](const std::vector<Contour>& contours, bool orient = true) {
    if (!r.PaintSpec(ctx, paint)) return false;
    FillContours(ctx.target(), contours, paint, orient);
    return true;
  };
  auto mapped = [&](Contour c) {
    for (vec2& p : c) p = ctx.Map(p);
    return c;
  };
  bool ok = true;
  if (op == "fill") {
    // Covers the whole target in raw pixels, whatever the transform; only the gradient points of
    // the paint are mapped.
    const float w = static_cast<float>(ctx.image->width), h = static_cast<float>(ctx.image->height);
    ok = r.PaintSpec(ctx, paint);
    if (ok) FillContours(ctx.target(), {{{0, 0}, {w, 0}, {w, h}, {0, h}}}, paint);
  } else if (op == "rrect") {
    float x, y, w, h, rad;
    ok = r.Float(x) && r.Float(y) && r.Float(w) && r.Float(h) && r.Float(rad) && fill({mapped(RoundRect({x, y}, {w, h}, rad))});
  } else if (op == "frame") {
    float x, y, w, h, rad, width;
    if ((ok = r.Float(x) && r.Float(y) && r.Float(w) && r.Float(h) && r.Float(rad) && r.Float(width))) {
      // The border straddles the given edge. X 10, W 80, R 5 and width 2 give an outer edge from 9
      // to 91 with radius 6 and an inner one from 11 to 89 with radius 4.
      const float k = width * 0.5f;
      Contour outer = mapped(RoundRect({x - k, y - k}, {w + 2 * k, h + 2 * k}, rad + k));
      Contour inner = mapped(RoundRect({x + k, y + k}, {w - 2 * k, h - 2 * k}, std::max(0.0f, rad - k)));
      // Opposite directions cut the hole under nonzero winding, so the two contours go in with
      // `orient` false.
      std::reverse(inner.begin(), inner.end());
      ok = fill({outer, inner}, false);
    }
  } else if (op == "arc") {
    float cx, cy, rad, a0, a1, width;
    if ((ok = r.Float(cx) && r.Float(cy) && r.Float(rad) && r.Float(a0) && r.Float(a1) && r.Float(width))) {
      std::vector<vec2> points;
      // 33 points make 32 straight pieces. They are mapped before stroking, so the stroke width
      // has to be mapped on its own.
      for (int k = 0; k <= 32; ++k) {
        const float a = glm::radians(a0 + (a1 - a0) * static_cast<float>(k) / 32.0f);
        points.push_back(ctx.Map({cx + rad * std::cos(a), cy + rad * std::sin(a)}));
      }
      ok = fill(Stroke(points, ctx.MapLength(width)));
    }
  } else if (op == "ellipse" || op == "circle") {
    float cx, cy, rx, ry;
    ok = r.Float(cx) && r.Float(cy) && r.Float(rx) && (op == "circle" ? (ry = rx, true) : r.Float(ry)) &&
         fill({mapped(Ellipse({cx, cy}, {rx, ry}))});
  } else if (op == "ring") {
    float cx, cy, rx, ry, w;
    if ((ok = r.Float(cx) && r.Float(cy) && r.Float(rx) && r.Float(ry) && r.Float(w))) {
      // RX and RY describe the middle of the band: RX 20 with W 4 runs from 18 to 22.
      Contour outer = mapped(Ellipse({cx, cy}, {rx + w * 0.5f, ry + w * 0.5f}));
      Contour inner = mapped(Ellipse({cx, cy}, {rx - w * 0.5f, ry - w * 0.5f}));
      std::reverse(inner.begin(), inner.end());
      ok = fill({outer, inner}, false);
    }
  } else if (op == "poly" || op == "line") {
    float width = 0;
    if (op == "line") ok = r.Float(width);
    std::vector<vec2> points;
    // The number of points is open, so reading stops where the paint starts, at a '#' colour, lin
    // or rad. At least two tokens must be left for another pair.
    while (ok && r.i + 1 < t.size() && (t[r.i][0] != '#' && t[r.i] != "lin" && t[r.i] != "rad")) {
      float x, y;
      ok = r.Float(x) && r.Float(y);
      points.push_back(ctx.Map({x, y}));
    }
    if (ok && points.size() < (op == "poly" ? 3u : 2u)) ok = r.Fail("too few points");
    if (ok) ok = op == "poly" ? fill({points}) : fill(Stroke(points, ctx.MapLength(width)));
  } else if (op == "star") {
    float cx, cy, n, ro, ri, rot;
    ok = r.Float(cx) && r.Float(cy) && r.Float(n) && r.Float(ro) && r.Float(ri) && r.Float(rot) &&
         fill({mapped(Star({cx, cy}, static_cast<int>(n), ro, ri, rot))});
  } else if (op == "dots") {
    float cx, cy, rx, ry, n, rad, seed;
    if ((ok = r.Float(cx) && r.Float(cy) && r.Float(rx) && r.Float(ry) && r.Float(n) && r.Float(rad) && r.Float(seed))) {
      // Golden-angle spiral, jittered by the seed: even cover, no clumps.
      std::vector<Contour> dots;
      const int count = static_cast<int>(n);
      for (int k = 0; k < count; ++k) {
        // The square root gives each dot the same share of area: of 4 dots the first lies at 0.35
        // of the radius and the last at 0.94. The seed adds the same angle to all of them.
        const float f = std::sqrt((static_cast<float>(k) + 0.5f) / static_cast<float>(count));
        const float a = static_cast<float>(k) * 2.39996f + seed;
        dots.push_back(mapped(Ellipse({cx + rx * f * std::cos(a), cy + ry * f * std::sin(a)}, vec2(rad), 16)));
      }
      ok = fill(dots);
    }
  } else if (op == "glyph") {
    float size, cx, cy;
    // A line that is too short fails in Float, before t[1] is used.
    r.i = 2;  // after the font name
    if ((ok = r.Float(size) && r.Float(cx) && r.Float(cy))) {
      const std::string text = Rest(line, 5);
      Image glyph;
      if (text.empty()) ok = r.Fail("glyph without text");
      else if (!ctx.fonts->Render(t[1], text, glyph, r.error)) ok = false;
      else {
        const float px = ctx.MapLength(size);
        // One factor for both sides keeps the proportions: a 200 x 100 glyph at 50 pixels becomes
        // 50 x 25, centred on the mapped point.
        const float k = px / static_cast<float>(std::max(glyph.width, glyph.height));
        const vec2 dims{static_cast<float>(glyph.width) * k, static_cast<float>(glyph.height) * k};
        DrawImage(ctx.target(), glyph, ctx.Map({cx, cy}) - dims * 0.5f, dims, ctx.tint);
      }
    }
  } else if (op == "tint") {
    ok = r.Color(ctx.tint);
  } else if (op == "text") {
    float size, x, y, maxWidth;
    r.i = 2;
    if ((ok = r.Float(size) && r.Float(x) && r.Float(y))) {
      const std::string align = r.i < t.size() ? t[r.i++] : "";
      // Seven tokens come before the text: the command, font, size, X, Y, ALIGN and MAXW.
      const std::string text = Rest(line, 7);
      ok = r.Float(maxWidth) && (text.empty() ? r.Fail("text without text") : true) &&
           (DrawText(ctx, t[1], size, ctx.Map({x, y}), align, maxWidth, text, r.error) || r.Fail(""));
    }
  } else if (op == "para") {
    float size, x, y, width, lead;
    r.i = 2;
    if ((ok = r.Float(size) && r.Float(x) && r.Float(y) && r.Float(width) && r.Float(lead))) {
      const std::string align = r.i < t.size() ? t[r.i] : "";
      const std::string text = Rest(line, 8);
      ok = text.empty() ? r.Fail("para without text")
                        : (DrawParagraph(ctx, t[1], size, {x, y}, width, lead, align, text, r.error) || r.Fail(""));
    }
  } else if (op == "picture") {
    float x, y, w, h, opacity = 1;
    r.i = 2;
    Image picture;
    if (t.size() < 2) ok = r.Fail("picture FILE X Y W H [OPACITY]");
    else if ((ok = r.Float(x) && r.Float(y) && r.Float(w) && r.Float(h) && (r.i >= t.size() || r.Float(opacity))) &&
             (ok = LoadPng((*ctx.baked / t[1]).string(), picture, r.error)))
      DrawImage(ctx.target(), picture, ctx.Map({x, y}), {ctx.MapLength(w), ctx.MapLength(h)}, ctx.tint, opacity);
  } else if (op == "tf") {
    // Each tf starts from the identity instead of adding to the last one, and a bare tf just
    // resets.
    ctx.local = Xf{};
    if (t.size() > 1) ok = r.Float(ctx.local.move.x) && r.Float(ctx.local.move.y) && r.Float(ctx.local.rotation) && r.Float(ctx.local.scale);
  } else if (op == "push") {
    Xf inner;
    if ((ok = r.Float(inner.move.x) && r.Float(inner.move.y) && r.Float(inner.rotation) && r.Float(inner.scale))) {
      ctx.pushes.push_back({ctx.base, ctx.local, ctx.tint});
      // The current tf is folded into the base, so a tf inside the push works relative to it. From
      // a fresh state, push 50 50 0 2 sends the point (10, 0) to (70, 50) in units.
      ctx.base = ctx.base.Then(ctx.local).Then(inner);
      ctx.local = Xf{};
      ctx.tint = vec4(1.0f);  // a shape looks the same wherever it is used
    }
  } else if (op == "pop") {
    if (ctx.pushes.empty()) return (error = "pop without push", false);
    ctx.base = ctx.pushes.back().base;
    ctx.local = ctx.pushes.back().local;
    ctx.tint = ctx.pushes.back().tint;
    ctx.pushes.pop_back();
  } else if (op == "begin") {
    // Layers have the size of the image, so pixel positions mean the same on each of them.
    ctx.layers.emplace_back(ctx.image->width, ctx.image->height);
  } else if (op == "end") {
    if (ctx.layers.empty()) return (error = "end without begin", false);
    // The layer leaves the stack first, so target() below is already the surface underneath.
    // Lengths in the end modes use the transform in force now, not the one at begin.
    Image layer = std::move(ctx.layers.back());
    ctx.layers.pop_back();
    const std::string mode = t.size() > 1 ? t[1] : "";
    r.i = 2;
    if (mode == "shadow") {
      float dx, dy, blur, alpha;
      if ((ok = r.Float(dx) && r.Float(dy) && r.Float(blur) && r.Float(alpha))) {
        Image shadow(layer.width, layer.height);
        // Works on a moved copy that is composited first; the layer itself goes on top at the end
        // of this branch. The offset scales with the transform but does not turn with it.
        DrawImage(shadow, layer, {ctx.MapLength(dx), ctx.MapLength(dy)}, {static_cast<float>(layer.width), static_cast<float>(layer.height)});
        Colorize(shadow, {0.05f, 0.03f, 0.02f, alpha});
        Blur(shadow, ctx.MapLength(blur));
        Composite(ctx.target(), shadow);
      }
    } else if (mode == "glow") {
      float blur, alpha;
      if ((ok = r.Float(blur) && r.Float(alpha))) {
        Image glow = layer;
        Blur(glow, ctx.MapLength(blur));
        Composite(ctx.target(), glow, alpha);
      }
    } else if (mode == "fade") {
      float alpha;
      if ((ok = r.Float(alpha))) {
        Composite(ctx.target(), layer, alpha);
        // Returns here, as blur does, because the layer is already drawn; going on would composite
        // it a second time at full strength.
        return true;
      }
    } else if (mode == "blur") {
      float blur, alpha;
      if ((ok = r.Float(blur) && r.Float(alpha))) {
        Blur(layer, ctx.MapLength(blur));
        Composite(ctx.target(), layer, alpha);
        return true;
      }
    } else if (mode == "clip") {
      // Keeps only what lies inside the rounded rectangle.
      float x, y, w, h, rad;
      if ((ok = r.Float(x) && r.Float(y) && r.Float(w) && r.Float(h) && r.Float(rad))) {
        Image mask(layer.width, layer.height);
        FillContours(mask, {mapped(RoundRect({x, y}, {w, h}, rad))}, Paint::Color(vec4(1.0f)));
        // Multiplying alphas keeps soft edges: 0.8 under a mask of 0.5 becomes 0.4.
        for (std::size_t k = 0; k < layer.pixels.size(); ++k) layer.pixels[k].a *= mask.pixels[k].a;
      }
    } else if (mode == "paint") {
      // Repaints the layer's ink (a gradient over text, say), keeping its coverage.
      if ((ok = r.PaintSpec(ctx, paint)))
        for (int y = 0; y < layer.height; ++y)
          for (int x = 0; x < layer.width; ++x) {
            vec4& p = layer.at(x, y);
            // Paint points are in pixels, so the colour is sampled at the pixel centre.
            const vec4 c = paint.At({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            p = vec4(glm::vec3(c), p.a * c.a);
          }
    } else if (!mode.empty()) {
      ok = r.Fail("unknown end mode '" + mode + "'");
    }
    Composite(ctx.target(), layer);
  } else {
    ok = r.Fail("unknown command '" + op + "'");
  }
  // Catches leftovers such as the 3 in "circle 50 50 10 #ffffff 3". The three text commands are
  // left out because their tail is free text that the reader does not step through.
  if (ok && r.i < t.size() && op != "glyph" && op != "text" && op != "para") ok = r.Fail("unexpected '" + t[r.i] + "'");
  if (!ok) error = r.error;
  return ok;
}

}  // namespace

// Stops at the first failing line; what earlier lines drew stays on the image.
bool RunRecipe(Image& image, const std::vector<std::string>& lines, Fonts& fonts, const std::filesystem::path& baked,
               std::string& error) {
  // A 512 x 256 image gets 2.56 pixels per unit, which makes it 200 units wide and 100 high.
  Context ctx{&image, &fonts, &baked, static_cast<float>(std::min(image.width, image.height)) / 100.0f, {}, {}, vec4(1.0f), {}, {}};
  for (const std::string& line : lines) {
    std::string what;
    if (!Command(ctx, line, what)) {
      error = "'" + line + "': " + what;
      return false;
    }
  }
  // Drawing still held in an open layer would be missing from the image, so this is an error and
  // not an implied end.
  if (!ctx.layers.empty()) {
    error = "begin without end";
    return false;
  }
  if (!ctx.pushes.empty()) {
    error = "push without pop";
    return false;
  }
  return true;
}

}  // namespace baker
