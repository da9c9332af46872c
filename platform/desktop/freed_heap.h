#pragma once
// glibc keeps what free() returns inside its heap, resident, for later
// allocations; only malloc_trim gives back pages amid the heap. The game frees
// in bursts (a scene load, shader variants compiled, pictures loaded again, the
// driver releasing what a frame used), so a screen that goes still gives back
// what the frames before it left. A trim with nothing to give takes some 50 us.

namespace desktop {

void ReturnFreedHeap();

// When a still wait gives the freed heap back: after whole frames, and once
// more after the first partial frame that follows them (the driver frees a
// replaced picture only once a later frame is drawn). Not after every clock
// tick: the next tick takes its few freed pages again, and trimming them each
// second costs more than they weigh.
class HeapReturnRule {
 public:
  // At a still wait, given the frames drawn so far (all, and those drawn only in part).
  bool Due(long framesDrawn, long framesPartial);

 private:
  long drawnAtCheck_ = 0, wholeAtCheck_ = 0;
  bool returnOwed_ = false;
};

}  // namespace desktop
