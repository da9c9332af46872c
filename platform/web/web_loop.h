#pragma once
// The browser's frame loop: one engine frame per animation frame
// (requestAnimationFrame), with the real time between them.

#include <functional>

#include "platform/core/frame_loop.h"

namespace web {

// Hands the frames to the browser and returns at once; the engine and what
// the loop's options point to must live until `onEnd` is called, after the
// last frame of a run that ends (--frames, --exit-after-finish, a quit).
void RunBrowserFrames(core::Engine& engine, const core::FrameLoopOptions& options,
                      std::function<void(const core::FrameLoopResult&)> onEnd);

}  // namespace web
