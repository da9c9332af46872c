#pragma once
// Plans the whole catalogue: which shape each level gets and how each table
// meets its tile and size targets.

#include <string>
#include <vector>

#include "tools/levelgen/level_model.h"

namespace levelgen {

struct TableTarget {
  std::string name;  // "a1" ... "b6"
  bool classic = true;
  int entries = 52;
  int tilesLo = 0, tilesHi = 0;
  int maxXLo = 0, maxXHi = 0, maxYLo = 0, maxYHi = 0, maxZLo = 0, maxZHi = 0;
  int halfLevels = 0;
};

inline constexpr int kLevelsPerTable = 50;
inline constexpr int kLongestLayout = 1405;

const std::vector<TableTarget>& TableTargets();

// All eleven tables, 50 levels each, in table order.
std::vector<std::vector<Level>> PlanCatalogue();

}  // namespace levelgen
