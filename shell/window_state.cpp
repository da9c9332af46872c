/*
 * Keeps the window's size, place and mode in a small TOML file and decides what the window opens
 * with. ReadWindowState yields a WindowState, PlanWindow weighs it against the options and the
 * displays, and WindowStateKeeper passes changed states to WriteWindowState. A width of 0 marks
 * the size as unknown, so width and height are set and cleared together; hasPosition does the same
 * for x and y.
 */
#include "shell/window_state.h"

#include <toml++/toml.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>

#include "platform/core/paths.h"

namespace shell {

namespace {

constexpr int kMinSide = 64, kMaxSide = 16384;   // as --size
constexpr int kMaxCoordinate = 1 << 20;          // far beyond any desktop
constexpr int kGrabHeight = 32;                  // of the top edge that must be on a display
constexpr int kGrabWidth = 64;

// Accepts a TOML integer only, so 1280.0 or "1280" gives nothing. The range is tested in 64 bits
// before the cast, so a huge number cannot wrap into it.
std::optional<int> IntIn(const toml::table& table, std::string_view key, int low, int high) {
  const std::optional<std::int64_t> value = table[key].value_exact<std::int64_t>();
  if (!value || *value < low || *value > high) return std::nullopt;
  return static_cast<int>(*value);
}

// The length two spans share: -100 with length 200 against 0 with length 1920 gives min(100, 1920)
// - max(-100, 0) = 100. Spans that do not meet give a negative difference, raised to 0.
int Overlap(int a, int aLength, int b, int bLength) {
  return std::max(0, std::min(a + aLength, b + bLength) - std::max(a, b));
}

}  // namespace

std::filesystem::path DefaultWindowStatePath() { return core::UserConfigDir() / "window.toml"; }

WindowStateRead ReadWindowState(const std::filesystem::path& path) {
  WindowStateRead result;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return result;
  toml::table root;
  try {
    root = toml::parse_file(path.string());
  } catch (const toml::parse_error& e) {
    result.warning = path.string() + ":" + std::to_string(e.source().begin.line) + ": " + std::string(e.description()) +
                     "; the window opens as new";
    return result;
  }
  WindowState& s = result.state;
  const auto width = IntIn(root, "width", kMinSide, kMaxSide), height = IntIn(root, "height", kMinSide, kMaxSide);
  // One good half is not enough: width 1280 with height 20, below kMinSide, leaves both at 0.
  if (width && height) {
    s.width = *width;
    s.height = *height;
  }
  const auto x = IntIn(root, "x", -kMaxCoordinate, kMaxCoordinate), y = IntIn(root, "y", -kMaxCoordinate, kMaxCoordinate);
  if (x && y) {
    s.hasPosition = true;
    s.x = *x;
    s.y = *y;
  }
  s.maximized = root["maximized"].value_exact<bool>().value_or(false);
  s.fullscreen = root["fullscreen"].value_exact<bool>().value_or(false);
  return result;
}

bool WriteWindowState(const std::filesystem::path& path, const WindowState& state, std::string& error) {
  std::error_code ec;
  // The error code is not looked at here, since a missing directory makes the write below fail and
  // be reported.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // The temporary file lies beside the target, as window.toml.new, so the rename stays within one
  // directory.
  std::filesystem::path temporary = path;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << "# The game's window as it was last left; the game rewrites this file.\n";
    // Unknown values are left out, not written as 0: x = 0 and y = 0 would read back as a real
    // position.
    if (state.width > 0) out << "width = " << state.width << "\nheight = " << state.height << '\n';
    if (state.hasPosition) out << "x = " << state.x << "\ny = " << state.y << '\n';
    out << "maximized = " << (state.maximized ? "true" : "false") << '\n';
    out << "fullscreen = " << (state.fullscreen ? "true" : "false") << '\n';
    // Pushes the buffered text out so that a full disk shows in the test below; the enclosing
    // block then closes the file before it is renamed.
    out.flush();
    if (!out) {
      error = "cannot write " + temporary.string();
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    error = "cannot replace " + path.string() + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

namespace {

// One display must hold both sides: 1500 by 1500 fits neither 1920 by 1080 nor 1080 by 1920, so
// the size becomes unknown.
WindowState FitSize(WindowState state, const std::vector<ScreenRect>& displays) {
  if (displays.empty() || state.width == 0) return state;
  const bool fits = std::any_of(displays.begin(), displays.end(), [&](const ScreenRect& d) {
    return state.width <= d.width && state.height <= d.height;
  });
  if (!fits) state.width = state.height = 0;
  return state;
}

WindowState FitPosition(WindowState state, const std::vector<ScreenRect>& displays) {
  if (displays.empty() || !state.hasPosition) return state;
  const int width = state.width > 0 ? state.width : kMinSide;
  const bool grabbable = std::any_of(displays.begin(), displays.end(), [&](const ScreenRect& d) {
    // On a display 1920 wide at 0, a window 1280 wide is kept at x = 1856 (64 columns shared) and
    // dropped at 1857. At y = -1 only 31 of the 32 top rows show, so it is dropped too.
    return Overlap(state.x, width, d.x, d.width) >= std::min(width, kGrabWidth) &&
           Overlap(state.y, kGrabHeight, d.y, d.height) == kGrabHeight;
  });
  if (!grabbable) state.hasPosition = false, state.x = state.y = 0;
  return state;
}

}  // namespace

WindowState FitToDisplays(WindowState state, const std::vector<ScreenRect>& displays) {
  return FitPosition(FitSize(state, displays), displays);
}

WindowPlan PlanWindow(const Options& options, const WindowState& remembered, const std::vector<ScreenRect>& displays) {
  WindowPlan plan;
  // A given size bypasses the remembered state and the displays, so the plan carries no position.
  if (options.sizeGiven) {
    plan.open.width = options.width;
    plan.open.height = options.height;
    plan.open.fullscreen = options.fullscreen;
    plan.remember = false;
    return plan;
  }
  plan.open = FitSize(remembered, displays);
  if (plan.open.width == 0) {  // the default size is what the game always had, display or not
    plan.open.width = options.width;
    plan.open.height = options.height;
  }
  // Runs after the default size is filled in, so the width tested is the one the window will open
  // with.
  plan.open = FitPosition(plan.open, displays);
  // The remembered size and place stay in the plan; only the mode is forced.
  if (options.fullscreen) {
    plan.open.fullscreen = true;
    plan.remember = false;
  }
  return plan;
}

WindowStateKeeper::WindowStateKeeper(std::filesystem::path path, WindowState stored)
    : path_(std::move(path)), written_(stored) {}

void WindowStateKeeper::Changed(const WindowState& state) {
  if (state == written_) return;
  std::string error;
  // written_ moves on only after a successful write, so a failed state is tried again at the next
  // report, while warned_ holds the warning to one per keeper.
  if (WriteWindowState(path_, state, error)) {
    written_ = state;
  } else if (!warned_) {
    std::cerr << "tessera: warning: the window's size and place will not be kept: " << error << '\n';
    warned_ = true;
  }
}

}  // namespace shell
