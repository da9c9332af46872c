#pragma once
// The window remembers itself between runs: its size and place, and whether it
// was maximised or fullscreen, in $XDG_CONFIG_HOME/tessera/window.toml (the
// player's settings.toml is never rewritten by the game):
//
//   width = 1280
//   height = 720
//   x = 100
//   y = 80
//   maximized = false
//   fullscreen = false
//
// The size and place are those of the plain window, so that leaving maximised
// or fullscreen gives back what the player had.

#include <filesystem>
#include <string>
#include <vector>

#include "shell/options.h"

namespace shell {

struct WindowState {
  int width = 0, height = 0;  // 0: not known
  bool hasPosition = false;
  int x = 0, y = 0;
  bool maximized = false;
  bool fullscreen = false;
  bool operator==(const WindowState&) const = default;
};

// A display's area in the desktop's coordinates.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct WindowStateRead {
  WindowState state;
  std::string warning;  // the file did not parse and was ignored; empty otherwise
};

std::filesystem::path DefaultWindowStatePath();
// A missing file is an empty state; values of the wrong type or out of range are dropped.
WindowStateRead ReadWindowState(const std::filesystem::path& path);
// Writes a new file and renames it over the old one, so a crash never leaves half a file.
bool WriteWindowState(const std::filesystem::path& path, const WindowState& state, std::string& error);

// Drops what no display can show any more: a size larger than every display,
// a position whose top edge (where the title bar is grabbed) lies on none.
// Without a list of displays everything is kept.
WindowState FitToDisplays(WindowState state, const std::vector<ScreenRect>& displays);

struct WindowPlan {
  WindowState open;      // what the window opens with; always has a size
  bool remember = true;  // false: this run's changes are not kept
};

// The remembered window fitted to the displays, unless --size or --fullscreen
// choose for this run; such a run leaves the remembered window alone.
WindowPlan PlanWindow(const Options& options, const WindowState& remembered, const std::vector<ScreenRect>& displays);

// Writes the state each time it differs from the file (a few hundred bytes, so
// a drag that reports every step costs nothing worth saving). The window reports
// once more as it closes, so the file ends as the player left the window.
class WindowStateKeeper {
 public:
  // `stored` is what the file holds now.
  WindowStateKeeper(std::filesystem::path path, WindowState stored);
  WindowStateKeeper(const WindowStateKeeper&) = delete;
  WindowStateKeeper& operator=(const WindowStateKeeper&) = delete;

  void Changed(const WindowState& state);

 private:
  std::filesystem::path path_;
  WindowState written_;
  bool warned_ = false;
};

}  // namespace shell
