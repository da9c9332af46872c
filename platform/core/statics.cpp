/*
 * Collects reset functions in a list built on first use, so registration works during static
 * initialization in any order.
 */
#include "platform/core/statics.h"

#include <vector>

namespace core {

namespace {
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}
}  // namespace

void RegisterStaticsReset(void (*reset)()) { Resets().push_back(reset); }

void ResetAllStatics() {
  for (auto reset : Resets()) reset();
}

}  // namespace core
