#include "platform/desktop/freed_heap.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

// Still waits in the order a game screen meets them: frames drawn since the
// previous wait, whole ones and partial ones, and whether the heap goes back.
struct Wait {
  int whole, partial;
  bool due;
};

TEST(HeapReturnRule, AfterWholeFramesAndTheFirstPartialOneOnly) {
  const Wait waits[] = {
      {0, 0, false},  // nothing drawn yet
      {40, 0, true},  // the scene flew in and settled
      {0, 0, false},  // woken with nothing drawn
      {0, 1, true},   // the first clock tick: what the driver freed after the last whole frame
      {0, 1, false},  // later ticks reuse their own pages
      {0, 1, false},
      {3, 0, true},   // a pair taken
      {0, 1, true},
      {0, 2, false},
      {1, 1, true},   // a whole frame among partial ones counts as whole
      {0, 1, true},
      {0, 1, false},
  };
  HeapReturnRule rule;
  long drawn = 0, partial = 0;
  for (std::size_t i = 0; i < std::size(waits); ++i) {
    drawn += waits[i].whole + waits[i].partial;
    partial += waits[i].partial;
    EXPECT_EQ(rule.Due(drawn, partial), waits[i].due) << "wait " << i;
  }
}

}  // namespace
}  // namespace desktop
