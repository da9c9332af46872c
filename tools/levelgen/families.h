#pragma once
// Shape families: a silhouette sampled on the cell grid, and the ways a
// silhouette is stacked into layers that stand on each other.

#include <functional>
#include <string>
#include <vector>

#include "tools/levelgen/level_model.h"

namespace levelgen {

enum class Stack {
  Plain,    // every layer the silhouette, scaled down by `shrink` per layer (0: straight walls)
  Erode,    // each layer keeps the cells whose four neighbours lie below: a stepped mound
  Rim,      // base silhouette, then only its outline: walls
  Core,     // base silhouette, then a small central keep
  Stagger,  // layers alternate whole and half-step, each sitting in the gaps of the one below
  Brick,    // rows alternate whole and half-step, like courses of bricks
  HalfCap,  // whole layers under a half-step top layer
};

bool UsesHalfSteps(Stack stack);
const char* StackName(Stack stack);

struct ShapeParams {
  double bias = 1.0;    // overall size of the silhouette in its box
  double thick = 0.3;   // stroke width of rings, crosses, frames
  double shrink = 0.0;  // scale lost per layer
};

struct SampleContext {
  double u = 0, v = 0;  // -1..1 across the box; v grows downwards; folded to u <= 0 for mirror shapes
  int column = 1;       // column folded onto the left half for mirror shapes
  int row = 1;
  int width = 1, height = 1;
};

struct Family {
  std::string name;
  bool symmetric = true;
  bool usesThick = false;
  std::vector<Stack> stacks;  // the stackings that suit this silhouette
  std::function<bool(const SampleContext&, const ShapeParams&)> inside;
};

const std::vector<Family>& Families();
const Family* FindFamily(const std::string& name);

// Builds a level of exactly `layerCount` non-empty layers; returns a level
// with no layers when the silhouette runs out before that.
Level BuildLevel(const Family& family, Stack stack, const ShapeParams& params, int width, int height,
                 int layerCount);

}  // namespace levelgen
