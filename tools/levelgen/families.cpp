/*
 * Builds layered levels from named shapes. A Family holds a test that says whether a point lies
 * inside its shape, with u and v running from -1 to 1 across the box and v growing downwards;
 * formulas and bitmaps share that form. BuildLevel asks the test about the cells of a layer,
 * shrinks or filters the layer as the Stack demands and drops tiles that StandsFirmly refuses.
 * Layers must be built from the bottom up, because upper ones look at what was kept below. When a
 * layer ends up empty, an empty Level comes back.
 */
#include "tools/levelgen/families.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace levelgen {
namespace {

using Bitmap = std::vector<std::string>;

// Scales the -1 to 1 box to the bitmap's own size: with 11 columns u = 0 gives 5.5, so column 5,
// the middle one. The first row's length stands for the rest, so a bitmap needs at least one row
// and rows of equal length.
bool SampleBitmap(const Bitmap& bitmap, double u, double v) {
  const int bh = static_cast<int>(bitmap.size());
  const int bw = static_cast<int>(bitmap[0].size());
  const double fx = (u + 1.0) * 0.5 * bw;
  const double fy = (v + 1.0) * 0.5 * bh;
  // Must come before the casts, which round towards zero and would turn -0.5 into column 0.
  if (fx < 0 || fy < 0) return false;
  const int bx = static_cast<int>(fx);
  const int by = static_cast<int>(fy);
  if (bx >= bw || by >= bh) return false;
  return bitmap[static_cast<std::size_t>(by)][static_cast<std::size_t>(bx)] == '#';
}

// Pictures are drawn facing the viewer; mirror ones are drawn symmetric.
const Bitmap kCat = {
    "#.........#", "##.......##", "###.....###", "###########", "###########", "##..###..##",
    "###########", "####...####", ".#########.", "..#######..", "....###....",
};
const Bitmap kOwl = {
    ".##.....##.", ".###...###.", ".#########.", "##..###..##", "##..###..##", "###########", ".####.####.",
    ".#########.", ".#########.", "..#######..", "..#######..", "...#...#...", "..##...##..",
};
const Bitmap kTurtle = {
    ".....#.....", "....###....", ".#.#####.#.", "##.#####.##", "..#######..", ".#########.",
    ".#########.", ".#########.", "..#######..", "##.#####.##", ".#..###..#.", ".....#.....",
};
const Bitmap kButterfly = {
    "###.......###", "####.....####", "#####.#.#####", "######.######", "######.######", ".#####.#####.",
    "..####.####..", ".#####.#####.", "######.######", "#####...#####", ".###.....###.",
};
const Bitmap kCrab = {
    "##.........##", "#.#.......#.#", "##..#...#..##", ".#..#...#..#.", "..#########..",
    ".###########.", "#############", ".###########.", "#.#.#...#.#.#", "#...#...#...#",
};
const Bitmap kBird = {
    "......#......", ".....###.....", "#...#####...#", "###.#####.###", "#############",
    ".###########.", "...#######...", "....#####....", "...##.#.##...",
};
// Left and right differ, so MakeFamilies adds it as not symmetric; for a mirror family BuildLevel
// would read the left half alone.
const Bitmap kFish = {
    "......##.....", "....######...", "#..#########.", "##.####.#####", "############.",
    "##.#########.", "#..########..", "....######...", "......##.....",
};
const Bitmap kCrown = {
    "#.....#.....#", "##...###...##", "###.#####.###", "#############", "#############",
    "##.##.#.##.##", "#############", "#############", ".###########.",
};
const Bitmap kTree = {
    ".....#.....", "....###....", "...#####...", "....###....", "..#######..", ".#########.", "...#####...",
    ".#########.", "###########", ".....#.....", "....###....", "....###....", "...#####...",
};
const Bitmap kCastle = {
    "#.#..#.#..#.#", "###..###..###", "###..###..###", "#############", "#############",
    "#####...#####", "#####...#####", "####.....####", "####.....####", "#############",
};
const Bitmap kPagoda = {
    "......#......", ".....###.....", "...#######...", ".###########.", "#############", "..#########..",
    "..###...###..", "..###...###..", "..#########..", "..####.####..", "..####.####..", "..####.####..",
};
const Bitmap kRocket = {
    "....#....", "...###...", "..#####..", "..##.##..", "..#####..", "..#####..", "..##.##..",
    ".#######.", "#########", "##.###.##", "#..###..#", "...#.#...",
};
const Bitmap kSnail = {
    "....#####....", "..##.....##..", ".#..#####..#.", "#..#.....#..#", "#.#..###..#.#",
    "#.#..#.#..#.#", "#.#.....#..#.", "#..#####..#..", ".#.......#..#", "..#########.#", "#############",
};
const Bitmap kBoat = {
    "......#......", "......##.....", "......###....", "......####...", "......#####..", "......######.",
    "......#......", "#############", ".###########.", "..#########..",
};

// 5 x 7 capitals.
const Bitmap& Letter(char letter) {
  static const Bitmap kA = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
  static const Bitmap kH = {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
  static const Bitmap kM = {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"};
  static const Bitmap kO = {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
  static const Bitmap kT = {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."};
  static const Bitmap kU = {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
  static const Bitmap kX = {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"};
  static const Bitmap kY = {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."};
  static const Bitmap kW = {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"};
  static const Bitmap kS = {".####", "#....", "#....", ".###.", "....#", "....#", "####."};
  static const Bitmap kZ = {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"};
  static const Bitmap kE = {"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
  static const Bitmap kK = {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"};
  static const Bitmap kR = {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"};
  // R has no case of its own: a letter without one gets R's bitmap, so a new letter needs a case
  // here as well as a bitmap.
  switch (letter) {
    case 'A': return kA;
    case 'H': return kH;
    case 'M': return kM;
    case 'O': return kO;
    case 'T': return kT;
    case 'U': return kU;
    case 'X': return kX;
    case 'Y': return kY;
    case 'W': return kW;
    case 'S': return kS;
    case 'Z': return kZ;
    case 'E': return kE;
    case 'K': return kK;
    default: return kR;
  }
}

double Radius(const SampleContext& s) { return std::sqrt(s.u * s.u + s.v * s.v); }
// Distance in square rings: Box <= 1 is the whole box, while Radius <= 1 cuts its corners.
double Box(const SampleContext& s) { return std::max(std::fabs(s.u), std::fabs(s.v)); }
// Polar angle measured from straight up, so mirror shapes stay mirror.
double Angle(const SampleContext& s) { return std::atan2(std::fabs(s.u), -s.v); }

// Makes a mirror family, so BuildLevel calls its test with u at or below zero. Pass usesThick as
// true when the test reads p.thick.
Family Shape(std::string name, std::vector<Stack> stacks,
             std::function<bool(const SampleContext&, const ShapeParams&)> inside, bool usesThick = false) {
  return Family{std::move(name), true, usesThick, std::move(stacks), std::move(inside)};
}

// The test keeps a reference to the bitmap, so the bitmap must outlive the family; a temporary one
// would leave it dangling.
Family Picture(std::string name, const Bitmap& bitmap, bool symmetric, std::vector<Stack> stacks) {
  return Family{std::move(name), symmetric, false, std::move(stacks),
                [&bitmap](const SampleContext& s, const ShapeParams& p) {
                  // Never larger than the box: a cropped picture stops reading as one.
                  const double scale = std::min(p.bias, 1.0);
                  // Dividing by the scale shrinks the picture: at bias 0.8 its edge is reached at
                  // u = 0.8, and beyond that SampleBitmap answers false.
                  return SampleBitmap(bitmap, s.u / scale, s.v / scale);
                }};
}

Family LetterFamily(char letter, bool symmetric) {
  // Letter bitmaps are static, so the picture may keep a reference to one.
  return Picture(std::string("letter ") + letter, Letter(letter), symmetric,
                 {Stack::Plain, Stack::Erode, Stack::Stagger, Stack::HalfCap});
}

std::vector<Family> MakeFamilies() {
  using S = Stack;
  // The stacks that suit a kind of shape. BuildLevel does not check its stack against a family's
  // list, so the choice is up to its caller.
  const std::vector<S> mound = {S::Plain, S::Erode, S::Stagger, S::Brick, S::HalfCap};
  const std::vector<S> walls = {S::Plain, S::Rim, S::Core, S::Stagger, S::HalfCap};
  const std::vector<S> picture = {S::Plain, S::Erode, S::Core, S::Stagger, S::HalfCap};
  std::vector<Family> f;
  f.push_back(Shape("pyramid", mound, [](const SampleContext& s, const ShapeParams& p) { return Box(s) <= p.bias; }));
  f.push_back(Shape("diamond", mound, [](const SampleContext& s, const ShapeParams& p) {
    // The margin keeps the tips: in an 8 by 8 box a tip cell has 0.875 + 0.125 = 1.0, just inside
    // at bias 1.
    return std::fabs(s.u) + std::fabs(s.v) <= p.bias * 1.05;
  }));
  f.push_back(Shape("dome", mound, [](const SampleContext& s, const ShapeParams& p) { return Radius(s) <= p.bias; }));
  f.push_back(Shape("octagon", mound, [](const SampleContext& s, const ShapeParams& p) {
    // The second limit cuts the corners: at bias 1 the top edge, |v| = 1, is kept up to |u| =
    // 0.45.
    return Box(s) <= p.bias && std::fabs(s.u) + std::fabs(s.v) <= 1.45 * p.bias;
  }));
  f.push_back(Shape("ring", walls, [](const SampleContext& s, const ShapeParams& p) {
    const double r = Radius(s);
    // With bias 1 and thick 0.3 the wall runs from radius 0.65 to 1; the 0.05 widens it a little
    // inwards.
    return r <= p.bias && r >= p.bias * (1.0 - p.thick) - 0.05;
  }, true));
  f.push_back(Shape("frame", walls, [](const SampleContext& s, const ShapeParams& p) {
    const double b = Box(s);
    return b <= p.bias && b >= p.bias * (1.0 - p.thick);
  }, true));
  f.push_back(Shape("cross", {S::Plain, S::Erode, S::Core, S::Stagger, S::HalfCap},
                    [](const SampleContext& s, const ShapeParams& p) {
                      // Here thick is half an arm's width and does not scale with bias, which only
                      // limits the arms' length.
                      return Box(s) <= p.bias && (std::fabs(s.u) <= p.thick || std::fabs(s.v) <= p.thick);
                    }, true));
  f.push_back(Shape("saltire", {S::Plain, S::Core, S::Stagger, S::HalfCap},
                    [](const SampleContext& s, const ShapeParams& p) {
                      // |u| and |v| are equal on both diagonals, so one comparison gives both
                      // strokes.
                      return Box(s) <= p.bias && std::fabs(std::fabs(s.u) - std::fabs(s.v)) <= p.thick;
                    }, true));
  f.push_back(Shape("heart", picture, [](const SampleContext& s, const ShapeParams& p) {
    const double x = s.u * 1.25 / p.bias;
    // The sign turns v upwards so the lobes are at the top. The shift puts the lower tip, y = -1,
    // at v = 0.96 when bias is 1.
    const double y = -s.v * 1.25 / p.bias + 0.2;
    const double a = x * x + y * y - 1.0;
    // The heart curve (x^2 + y^2 - 1)^3 = x^2 y^3; points inside it make the difference negative.
    return a * a * a - x * x * y * y * y <= 0.0;
  }));
  f.push_back(Shape("star", picture, [](const SampleContext& s, const ShapeParams& p) {
    // Five points, one straight up: the radius is 1 at angle 0 and falls to 0.24 at 36 degrees,
    // for bias 1.
    return Radius(s) <= p.bias * (0.62 + 0.38 * std::cos(5.0 * Angle(s)));
  }));
  f.push_back(Shape("flower", picture, [](const SampleContext& s, const ShapeParams& p) {
    const double r = Radius(s);
    // The absolute cosine peaks every 60 degrees, which makes six petals; between them the radius
    // falls to 0.55 of bias.
    return r <= p.bias * (0.55 + 0.45 * std::fabs(std::cos(3.0 * Angle(s)))) || r <= 0.3 * p.bias;
  }));
  f.push_back(Shape("hourglass", {S::Plain, S::Erode, S::Core, S::HalfCap},
                    [](const SampleContext& s, const ShapeParams& p) {
                      // Half the width is 0.2 at the waist and grows to 1.05 at the top and
                      // bottom, so bias limits the height alone.
                      return std::fabs(s.v) <= p.bias && std::fabs(s.u) <= 0.2 + 0.85 * std::fabs(s.v);
                    }));
  f.push_back(Shape("arch", walls, [](const SampleContext& s, const ShapeParams& p) {
    // The curved part stands above the line v = 0.25, the straight legs below it.
    const double dy = s.v - 0.25;
    if (std::fabs(s.u) > p.bias || s.v > 1.0) return false;
    if (dy < 0) {
      // The factor 0.6 stretches the curve upwards, so at bias 1 its crown reaches the top of the
      // box.
      const double r = std::sqrt(s.u * s.u + dy * dy * 0.6);
      return r <= p.bias && r >= p.bias * (1.0 - p.thick) - 0.05;
    }
    // At dy = 0 the radius above equals |u|, so legs and curve meet without a step.
    return std::fabs(s.u) >= p.bias * (1.0 - p.thick) - 0.05;
  }, true));
  f.push_back(Shape("bridge", {S::Plain, S::Rim, S::Stagger, S::HalfCap}, [](const SampleContext& s, const ShapeParams& p) {
    if (Box(s) > p.bias) return false;
    // Tested before towers and piers, which would otherwise leave the deck with gaps between them.
    if (std::fabs(s.v + 0.35) <= p.thick) return true;  // the deck
    if (s.v < -0.35) return std::fabs(s.u) >= 0.72;  // towers above the deck
    return std::fabs(s.u) >= 0.72 || std::fabs(s.u) <= 0.12;  // piers
  }, true));
  f.push_back(Shape("checkerboard", {S::Plain, S::Core}, [](const SampleContext& s, const ShapeParams& p) {
    // The column is already folded onto the left half by BuildLevel, so the pattern mirrors at
    // even widths too.
    return Box(s) <= p.bias && (s.column + s.row) % 2 == 0;
  }));
  f.push_back(Shape("lattice", {S::Plain, S::Core, S::Rim}, [](const SampleContext& s, const ShapeParams& p) {
    if (Box(s) > p.bias) return false;
    // Repeats every four rows: full, posts on odd columns, full, empty. In an odd width the full
    // rows leave the middle column open, such as column 5 of 9.
    switch (s.row % 4) {
      case 0: return false;
      case 2: return s.column % 2 == 1;
      default: return s.column != (s.width + 1) / 2 || s.width % 2 == 0;
    }
  }));
  f.push_back(Shape("islands", {S::Plain, S::Core}, [](const SampleContext& s, const ShapeParams& p) {
    // Leaving out each third column and row gives blocks of 2 x 2 with one cell between them,
    // counted from the left and the top.
    return Radius(s) <= p.bias * 1.2 && s.column % 3 != 0 && s.row % 3 != 0;
  }));
  f.push_back(Shape("colonnade", {S::Plain, S::Core, S::HalfCap}, [](const SampleContext& s, const ShapeParams& p) {
    // Odd columns are the pillars; rows with |v| above 0.7 are filled across as the beams at top
    // and bottom.
    return std::fabs(s.u) <= p.bias && std::fabs(s.v) <= p.bias && (s.column % 2 == 1 || std::fabs(s.v) > 0.7);
  }));
  f.push_back(Family{"spiral", false, false, {Stack::Plain, Stack::Core}, [](const SampleContext& s, const ShapeParams& p) {
    if (Box(s) > p.bias + 0.1) return false;
    // Depth of the cell's ring, counted inwards from 0 at the edge.
    const int d = std::min({s.column - 1, s.row - 1, s.width - s.column, s.height - s.row});
    // Even rings are filled. The comparison flips one cell per ring: (1, 2) opens the outermost
    // ring, and (2, 3) fills a cell of the empty ring next to it, which joins the outermost ring
    // to the third.
    return (d % 2 == 0) != (s.column == d + 1 && s.row == d + 2);
  }});
  f.push_back(Shape("chevrons", {S::Plain, S::Core, S::Stagger, S::HalfCap},
                    [](const SampleContext& s, const ShapeParams& p) {
                      if (Box(s) > p.bias) return false;
                      // The 2.0 keeps the value positive, since fmod keeps the sign of its first
                      // argument and would break the pattern below zero. Bands repeat every 0.9,
                      // and thick 0.15 fills half of each.
                      const double band = s.v + 0.7 * std::fabs(s.u) + 2.0;
                      return std::fmod(band, 0.9) < 0.9 * (0.35 + p.thick);
                    }, true));
  f.push_back(Family{"crescent", false, false, {Stack::Plain, Stack::Erode, Stack::HalfCap},
                     [](const SampleContext& s, const ShapeParams& p) {
                       const double b = std::min(p.bias, 1.0);
                       const double dx = s.u - 0.5 * b;
                       // A disc with a smaller one, moved right, cut out of it. At b = 1 the
                       // middle row is filled from u = -1 to -0.22.
                       return Radius(s) <= b && std::sqrt(dx * dx + s.v * s.v) >= 0.72 * b;
                     }});
  f.push_back(Picture("cat", kCat, true, picture));
  f.push_back(Picture("owl", kOwl, true, picture));
  f.push_back(Picture("turtle", kTurtle, true, picture));
  f.push_back(Picture("butterfly", kButterfly, true, picture));
  f.push_back(Picture("crab", kCrab, true, picture));
  f.push_back(Picture("bird", kBird, true, picture));
  f.push_back(Picture("fish", kFish, false, picture));
  f.push_back(Picture("snail", kSnail, false, {S::Plain, S::Core}));
  f.push_back(Picture("crown", kCrown, true, picture));
  f.push_back(Picture("tree", kTree, true, picture));
  f.push_back(Picture("castle", kCastle, true, walls));
  f.push_back(Picture("pagoda", kPagoda, true, picture));
  f.push_back(Picture("rocket", kRocket, true, picture));
  // The sail needs room: below nine columns the boat reads as a stray corner.
  Family boat = Picture("boat", kBoat, false, picture);
  // The capture copies the old test before the assignment replaces it; calling boat.inside from
  // within the new one would not reach the bitmap.
  boat.inside = [inside = boat.inside](const SampleContext& s, const ShapeParams& p) {
    return s.width >= 9 && inside(s, p);
  };
  f.push_back(std::move(boat));
  for (char letter : std::string("AHMOTUXYW")) f.push_back(LetterFamily(letter, true));
  for (char letter : std::string("SZEKR")) f.push_back(LetterFamily(letter, false));
  return f;
}

// Decides which rows sit half a step aside: for Stagger the odd layers, for Brick the even rows of
// each layer, for HalfCap the top layer alone, which is also the bottom one when there is a single
// layer.
Align RowAlign(Stack stack, int layer, int row, int layerCount) {
  switch (stack) {
    case Stack::Stagger: return layer % 2 == 1 ? Align::Half : Align::Full;
    case Stack::Brick: return row % 2 == 0 ? Align::Half : Align::Full;
    case Stack::HalfCap: return layer == layerCount - 1 ? Align::Half : Align::Full;
    default: return Align::Full;
  }
}

double LayerScale(Stack stack, const ShapeParams& p, int layer) {
  if (stack == Stack::Core && layer > 0) return std::max(0.25, 0.7 - 0.5 * p.shrink * layer);
  if (stack == Stack::Erode || stack == Stack::Rim) return 1.0;
  return 1.0 - p.shrink * layer;
}

bool BaseCell(const Level& level, int column, int row) {
  const char ch = level.At(0, column, row);
  return ch == '#' || ch == '@';
}

// Diagonal neighbours count, so a cell at an inner corner belongs to the outline as well. At the
// box's edge this asks about column 0 or row 0, so Level::At has to answer for cells outside the
// grid.
bool OnOutline(const Level& level, int column, int row) {
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc)
      if (!BaseCell(level, column + dc, row + dr)) return true;
  return false;
}

// Needs a layer of 1 or more, as it reads the one below. The cell and its four side neighbours
// must be filled there, so each Erode layer loses the rim of the layer under it.
bool BelowAllAround(const Level& level, int layer, int column, int row) {
  auto filled = [&](int c, int r) { return level.At(layer - 1, c, r) != '.'; };
  return filled(column, row) && filled(column - 1, row) && filled(column + 1, row) && filled(column, row - 1) &&
         filled(column, row + 1);
}

}  // namespace

// Must name the same stacks for which RowAlign can return Align::Half.
bool UsesHalfSteps(Stack stack) {
  return stack == Stack::Stagger || stack == Stack::Brick || stack == Stack::HalfCap;
}

const char* StackName(Stack stack) {
  switch (stack) {
    case Stack::Plain: return "stacked";
    case Stack::Erode: return "stepped";
    case Stack::Rim: return "walled";
    case Stack::Core: return "keep";
    case Stack::Stagger: return "staggered";
    case Stack::Brick: return "bricked";
    case Stack::HalfCap: return "half-capped";
  }
  // Reached only by a value outside the enum.
  return "";
}

// Built on the first call and not changed afterwards, so pointers from FindFamily stay valid while
// the program runs.
const std::vector<Family>& Families() {
  static const std::vector<Family> families = MakeFamilies();
  return families;
}

// The name must match exactly, such as "letter A"; an unknown one gives a null pointer.
const Family* FindFamily(const std::string& name) {
  for (const auto& family : Families())
    if (family.name == name) return &family;
  return nullptr;
}

Level BuildLevel(const Family& family, Stack stack, const ShapeParams& params, int width, int height,
                 int layerCount) {
  Level level(width, height, layerCount);
  level.symmetric = family.symmetric;
  for (int l = 0; l < layerCount; ++l) {
    const double scale = LayerScale(stack, params, l);
    // The shape would be too small to sample, and the division by scale further down needs a value
    // above zero.
    if (scale <= 0.05) return Level{};
    for (int r = 1; r <= height; ++r) {
      const Align align = RowAlign(stack, l, r, layerCount);
      level.align[static_cast<std::size_t>(l)][static_cast<std::size_t>(r - 1)] = align;
      const bool half = align == Align::Half;
      // A mirror half-step row keeps clear of column 1, whose mirror lies outside the row.
      const int first = half && family.symmetric ? 2 : 1;
      for (int c = first; c <= width; ++c) {
        // Centre of the tile: a full one in column c reaches from c to c + 1, a half-step one lies
        // half a cell to the left.
        const double x = half ? c : c + 0.5;
        SampleContext s;
        // Moves the box's centre to 0 and its edges to -1 and 1: with width 8, column 1 gives (1.5
        // - 5) / 4 = -0.875 and column 8 gives 0.875.
        s.u = (x - (width + 2) / 2.0) / (width / 2.0);
        s.v = (r + 0.5 - (height + 2) / 2.0) / (height / 2.0);
        s.column = c;
        if (family.symmetric) {
          // Folding both the position and the column onto the left half makes a cell and its
          // mirror ask the same question, so they get the same answer.
          s.u = -std::fabs(s.u);
          s.column = std::min(c, MirrorColumn(level, c, half ? '@' : '#'));
        }
        s.row = r;
        s.width = width;
        s.height = height;
        // Dividing makes the shape smaller: at scale 0.8 an edge cell at -0.875 becomes -1.09 and
        // falls outside. Column and row are not scaled, so patterns built on them stay lined up
        // between layers.
        s.u /= scale;
        s.v /= scale;
        bool want = family.inside(s, params);
        if (l > 0 && stack == Stack::Erode) want = want && BelowAllAround(level, l, c, r);
        // Replaces the shape's answer instead of narrowing it: upper layers follow the outline of
        // layer 0, which is complete by now.
        if (l > 0 && stack == Stack::Rim) want = BaseCell(level, c, r) && OnOutline(level, c, r);
        if (!want) continue;
        // The tile is put down first so that StandsFirmly can judge it in place, and taken away
        // again if it fails.
        level.Set(l, c, r, half ? '@' : '#');
        if (!StandsFirmly(level, l, c, r)) level.Set(l, c, r, '.');
      }
    }
    // The layers above would have nothing to rest on, so the whole level is given up.
    if (level.LayerTiles(l) == 0) return Level{};
  }
  return level;
}

}  // namespace levelgen
