#pragma once
// glibc keeps what free() returns inside its heap, resident, for later
// allocations; only malloc_trim gives back pages amid the heap. The game frees
// in bursts (a scene load, shader variants compiled, pictures loaded again, the
// driver releasing what a frame used), so a screen that goes still gives back
// what the frames before it left. A trim with nothing to give takes some 50 us.

namespace desktop {

void ReturnFreedHeap();

}  // namespace desktop
