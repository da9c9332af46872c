#pragma once
// The browser's frame loop: one engine frame per animation frame
// (requestAnimationFrame), with the real time between them.

#include "platform/core/frame_loop.h"

namespace web {

// Hands the frames to the browser and does not return: main()'s objects stay
// alive for the page's life. A run that ends (--frames, a quit) stops the
// frames and logs why.
core::FrameLoopResult RunBrowserFrameLoop(core::Engine& engine, const core::FrameLoopOptions& options);

}  // namespace web
