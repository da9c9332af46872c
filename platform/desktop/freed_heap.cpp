#include "platform/desktop/freed_heap.h"

#include <cstdlib>  // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace desktop {

void ReturnFreedHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

bool HeapReturnRule::Due(long framesDrawn, long framesPartial) {
  if (framesDrawn == drawnAtCheck_) return false;
  const long whole = framesDrawn - framesPartial;
  const bool wholeSince = whole != wholeAtCheck_;
  drawnAtCheck_ = framesDrawn;
  wholeAtCheck_ = whole;
  // After whole frames one give-back more is owed, at the next partial frame.
  const bool due = wholeSince || returnOwed_;
  returnOwed_ = wholeSince;
  return due;
}

}  // namespace desktop
