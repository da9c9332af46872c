#pragma once
// What a platform backend does for the frame loop: report the screen, feed
// input, draw a frame and take screenshots. Headless runs use NullBackend.

#include <string>

#include "platform/core/input.h"
#include "platform/core/math.h"

namespace core {

class Engine;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual vec2 ScreenSize() const = 0;
  // Moves pending window events into input; sets quit when the player closes the window.
  virtual void PollEvents(Input& input, bool& quit) = 0;
  virtual void Render(const Engine& engine) = 0;
  // Whether the last Render showed a picture other than the one before it.
  virtual bool lastFrameChanged() const { return true; }
  // Blocks until a window event is queued or the seconds have passed.
  // Nothing to wait on: returns at once.
  virtual void WaitForEvents(double /*seconds*/) {}
  // Writes a PNG of the last frame; false with a reason when it cannot.
  virtual bool Screenshot(const std::string& path, std::string& error) = 0;
  virtual bool hasWindow() const = 0;
};

class NullBackend : public Backend {
 public:
  explicit NullBackend(vec2 size = {1280, 720}) : size_(size) {}
  vec2 ScreenSize() const override { return size_; }
  void SetScreenSize(vec2 size) { size_ = size; }
  void PollEvents(Input&, bool&) override {}
  void Render(const Engine&) override {}
  bool Screenshot(const std::string&, std::string& error) override {
    error = "no window in a headless run";
    return false;
  }
  bool hasWindow() const override { return false; }

 private:
  vec2 size_;
};

}  // namespace core
