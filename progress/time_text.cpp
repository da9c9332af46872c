#include "progress/time_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tessera {

namespace {
// Far past any real play time, and still exact in milliseconds as a long:
// a damaged stored time reads as very long instead of wrapping round to zero.
constexpr double kLongestShown = 1e12;
}  // namespace

std::string FormatMinutesSeconds(float seconds) {
  const double shown = std::isnan(seconds) ? 0.0 : std::clamp(static_cast<double>(seconds), 0.0, kLongestShown);
  const long long whole = std::llround(shown * 1000.0) / 1000;
  char text[40];
  std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 60, whole % 60);
  return text;
}

}  // namespace tessera
