#include "tools/baker/recipe.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/baker/fonts.h"

namespace baker {

namespace {

std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Drawing state of one picture.
struct Context {
  Image* image;
  Fonts* fonts;
  float unit;
  vec2 translate{0.0f};
  float rotation = 0, scale = 1;
  vec4 tint{1.0f};
  std::vector<Image> layers;  // begin/end stack; drawing goes to the top one

  Image& target() { return layers.empty() ? *image : layers.back(); }
  vec2 Map(vec2 p) const {
    const float c = std::cos(glm::radians(rotation)), s = std::sin(glm::radians(rotation));
    const vec2 r{p.x * c - p.y * s, p.x * s + p.y * c};
    return (translate + r * scale) * unit;
  }
  float MapLength(float l) const { return l * scale * unit; }
};

struct Reader {
  const std::vector<std::string>& t;
  std::size_t i = 1;
  std::string error;
  bool Float(float& out) {
    if (i >= t.size()) return Fail("missing number");
    char* end = nullptr;
    out = std::strtof(t[i].c_str(), &end);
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
  bool PaintSpec(const Context& ctx, Paint& paint) {
    if (i >= t.size()) return Fail("missing paint");
    if (t[i] == "lin" || t[i] == "rad") {
      const bool linear = t[i] == "lin";
      ++i;
      float a, b, c, d = 0;
      if (!Float(a) || !Float(b) || !Float(c) || (linear && !Float(d))) return false;
      paint.kind = linear ? Paint::Linear : Paint::Radial;
      paint.p0 = ctx.Map({a, b});
      paint.p1 = linear ? ctx.Map({c, d}) : vec2(ctx.MapLength(c), 0);
      return Color(paint.c0) && Color(paint.c1);
    }
    vec4 c;
    if (!Color(c)) return false;
    paint = Paint::Color(c);
    return true;
  }
  bool Fail(std::string what) {
    if (error.empty()) error = std::move(what);
    return false;
  }
};

bool Command(Context& ctx, const std::string& line, std::string& error) {
  const std::vector<std::string> t = Tokens(line);
  if (t.empty()) return true;
  const std::string& op = t[0];
  Reader r{t, 1, {}};
  Paint paint;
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
    const float w = static_cast<float>(ctx.image->width), h = static_cast<float>(ctx.image->height);
    ok = r.PaintSpec(ctx, paint);
    if (ok) FillContours(ctx.target(), {{{0, 0}, {w, 0}, {w, h}, {0, h}}}, paint);
  } else if (op == "rrect") {
    float x, y, w, h, rad;
    ok = r.Float(x) && r.Float(y) && r.Float(w) && r.Float(h) && r.Float(rad) && fill({mapped(RoundRect({x, y}, {w, h}, rad))});
  } else if (op == "frame") {
    float x, y, w, h, rad, width;
    if ((ok = r.Float(x) && r.Float(y) && r.Float(w) && r.Float(h) && r.Float(rad) && r.Float(width))) {
      const float k = width * 0.5f;
      Contour outer = mapped(RoundRect({x - k, y - k}, {w + 2 * k, h + 2 * k}, rad + k));
      Contour inner = mapped(RoundRect({x + k, y + k}, {w - 2 * k, h - 2 * k}, std::max(0.0f, rad - k)));
      std::reverse(inner.begin(), inner.end());
      ok = fill({outer, inner}, false);
    }
  } else if (op == "arc") {
    float cx, cy, rad, a0, a1, width;
    if ((ok = r.Float(cx) && r.Float(cy) && r.Float(rad) && r.Float(a0) && r.Float(a1) && r.Float(width))) {
      std::vector<vec2> points;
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
      Contour outer = mapped(Ellipse({cx, cy}, {rx + w * 0.5f, ry + w * 0.5f}));
      Contour inner = mapped(Ellipse({cx, cy}, {rx - w * 0.5f, ry - w * 0.5f}));
      std::reverse(inner.begin(), inner.end());
      ok = fill({outer, inner}, false);
    }
  } else if (op == "poly" || op == "line") {
    float width = 0;
    if (op == "line") ok = r.Float(width);
    std::vector<vec2> points;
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
        const float f = std::sqrt((static_cast<float>(k) + 0.5f) / static_cast<float>(count));
        const float a = static_cast<float>(k) * 2.39996f + seed;
        dots.push_back(mapped(Ellipse({cx + rx * f * std::cos(a), cy + ry * f * std::sin(a)}, vec2(rad), 16)));
      }
      ok = fill(dots);
    }
  } else if (op == "glyph") {
    float size, cx, cy;
    r.i = 2;  // after the font name
    if ((ok = r.Float(size) && r.Float(cx) && r.Float(cy))) {
      // The text is the rest of the line after the fifth token.
      std::size_t pos = 0;
      for (int k = 0; k < 5; ++k) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
      }
      const std::string text = pos == std::string::npos ? "" : Trim(line.substr(pos));
      Image glyph;
      if (text.empty()) ok = r.Fail("glyph without text");
      else if (!ctx.fonts->Render(t[1], text, glyph, r.error)) ok = false;
      else {
        const float px = ctx.MapLength(size);
        const float k = px / static_cast<float>(std::max(glyph.width, glyph.height));
        const vec2 dims{static_cast<float>(glyph.width) * k, static_cast<float>(glyph.height) * k};
        DrawImage(ctx.target(), glyph, ctx.Map({cx, cy}) - dims * 0.5f, dims, ctx.tint);
      }
    }
  } else if (op == "tint") {
    ok = r.Color(ctx.tint);
  } else if (op == "tf") {
    ctx.translate = vec2(0.0f);
    ctx.rotation = 0;
    ctx.scale = 1;
    if (t.size() > 1) ok = r.Float(ctx.translate.x) && r.Float(ctx.translate.y) && r.Float(ctx.rotation) && r.Float(ctx.scale);
  } else if (op == "begin") {
    ctx.layers.emplace_back(ctx.image->width, ctx.image->height);
  } else if (op == "end") {
    if (ctx.layers.empty()) return (error = "end without begin", false);
    Image layer = std::move(ctx.layers.back());
    ctx.layers.pop_back();
    const std::string mode = t.size() > 1 ? t[1] : "";
    r.i = 2;
    if (mode == "shadow") {
      float dx, dy, blur, alpha;
      if ((ok = r.Float(dx) && r.Float(dy) && r.Float(blur) && r.Float(alpha))) {
        Image shadow(layer.width, layer.height);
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
    } else if (!mode.empty()) {
      ok = r.Fail("unknown end mode '" + mode + "'");
    }
    Composite(ctx.target(), layer);
  } else {
    ok = r.Fail("unknown command '" + op + "'");
  }
  if (ok && r.i < t.size() && op != "glyph") ok = r.Fail("unexpected '" + t[r.i] + "'");
  if (!ok) error = r.error;
  return ok;
}

}  // namespace

bool ParseRecipeFile(const std::filesystem::path& path, RecipeFile& file, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path.string();
    return false;
  }
  enum { Header, Background, InPicture } section = Header;
  int lineNo = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++lineNo;
    // '#' at the start of a line or after a space ("x # note") starts a comment;
    // colours (#rrggbb) never have a space after the '#'.
    std::string line = raw;
    if (const auto c = line.find(" # "); c != std::string::npos) line = line.substr(0, c);
    line = Trim(line);
    if (line.empty() || (line[0] == '#' && (line.size() == 1 || line[1] == ' ' || line[1] == '#'))) continue;
    const std::vector<std::string> t = Tokens(line);
    const auto where = [&] { return path.string() + ":" + std::to_string(lineNo) + ": "; };
    if (t[0] == "face" || t[0] == "sprite") {
      Picture p;
      p.firstLine = lineNo;
      if (t.size() < 2) return (error = where() + "missing name", false);
      p.name = t[1];
      if (t[0] == "sprite") {
        if (t.size() != 4) return (error = where() + "sprite FILE W H", false);
        p.width = std::atoi(t[2].c_str());
        p.height = std::atoi(t[3].c_str());
        if (p.width <= 0 || p.height <= 0 || p.width > 4096 || p.height > 4096) return (error = where() + "bad size", false);
      } else {
        p.lines = file.background;
        p.width = p.height = 256;
        for (const auto& h : file.header)
          if (h.size() == 2 && h[0] == "size") p.width = p.height = std::atoi(h[1].c_str());
      }
      file.pictures.push_back(std::move(p));
      section = InPicture;
    } else if (t[0] == "background" && section == Header) {
      section = Background;
    } else if (section == Background) {
      file.background.push_back(line);
    } else if (section == InPicture) {
      file.pictures.back().lines.push_back(line);
    } else if (t[0] == "theme" && t.size() == 2) {
      file.theme = t[1];
    } else {
      file.header.push_back(t);
    }
  }
  return true;
}

bool RunRecipe(Image& image, const std::vector<std::string>& lines, Fonts& fonts, std::string& error) {
  Context ctx{&image, &fonts, static_cast<float>(std::min(image.width, image.height)) / 100.0f, vec2(0.0f), 0, 1, vec4(1.0f), {}};
  for (const std::string& line : lines) {
    std::string what;
    if (!Command(ctx, line, what)) {
      error = "'" + line + "': " + what;
      return false;
    }
  }
  if (!ctx.layers.empty()) {
    error = "begin without end";
    return false;
  }
  return true;
}

}  // namespace baker
