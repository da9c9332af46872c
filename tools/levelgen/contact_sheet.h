#pragma once
// One review image per table: every level from above, higher layers lighter,
// with its index (in the mode) and tile count.

#include <string>
#include <vector>

#include "tools/levelgen/level_model.h"

namespace levelgen {

bool WriteContactSheet(const std::string& path, const std::vector<Level>& levels, int firstIndex);

}  // namespace levelgen
