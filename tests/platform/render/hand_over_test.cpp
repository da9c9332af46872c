/*
 * Checks by a table how many instances of a run may be drawn before the triangles since the last
 * hand-over reach the budget.
 */
#include <gtest/gtest.h>

#include "platform/render/renderer.h"

namespace {

TEST(HandOver, AHeavyRunIsCutWhereTheTrianglesSinceTheLastHandOverReachTheBudget) {
  static_assert(render::kTrianglesPerHandOver == 14000, "the cases below are worked for a budget of 14000");
  struct Case {
    const char* what;
    std::size_t since, each, count, drawn;
  };
  // Whole instances that fit in what is left: (14000 - 13000) / 108 gives 9. With 0 triangles
  // each, the full count must come back.
  const Case cases[] = {
      {"a light run fits whole", 0, 108, 10, 10},
      {"a run that fills the budget exactly is not cut", 0, 100, 140, 140},
      {"260 tiles from a fresh start: those that fit", 0, 108, 260, 129},
      {"after 13000 triangles: the 9 that fit", 13000, 108, 260, 9},
      {"no room for a whole tile: still one, never none", 13990, 108, 260, 1},
      {"small quads after a big run", 13990, 2, 300, 5},
      {"a mesh without triangles", 5000, 0, 7, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(render::InstancesBeforeHandOver(c.since, c.each, c.count), c.drawn) << c.what;
}

}  // namespace
