#pragma once
// How long this process has run, from the kernel's start stamp: a start-up
// figure that includes loading the program and its libraries.

namespace desktop {

// Milliseconds since this process started, or -1 where the stamp cannot be read.
long MillisecondsSinceStart();

}  // namespace desktop
