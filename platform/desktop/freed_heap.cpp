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
  if (wholeSince) {
    returnsAfterPartial_ = 1;
    return true;
  }
  if (returnsAfterPartial_ == 0) return false;
  --returnsAfterPartial_;
  return true;
}

}  // namespace desktop
