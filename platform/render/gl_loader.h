#pragma once
// The desktop's GL entry points (gl.h) resolved once a context is current,
// through the window system's lookup; and the version the driver reports.

#include <compare>
#include <functional>
#include <optional>
#include <string>

namespace render {

// The address of a GL function by name, null when the driver has none
// (glXGetProcAddressARB on the desktop).
using GlLookup = std::function<void*(const char* name)>;

// Points every function of the table at what the lookup gives. Empty when all
// were found, else the start-up error naming each that was not.
std::string LoadGlFunctions(const GlLookup& lookup);

struct GlVersion {
  int major = 0;
  int minor = 0;
  auto operator<=>(const GlVersion&) const = default;
};

// The leading "major.minor" of a GL_VERSION string ("4.5 (Core Profile) Mesa
// 22.3.6"); none when the text does not start with one.
std::optional<GlVersion> ParseGlVersion(const char* text);

}  // namespace render
