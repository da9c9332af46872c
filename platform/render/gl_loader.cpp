/*
 * Gives the desktop's GL function pointers their storage and fills them through the window
 * system's lookup, expanding the same table that declares them, so a new entry is declared,
 * defined and resolved together. Each pointer is null until LoadGlFunctions has run. Version
 * parsing stands apart and uses none of the pointers.
 */
#include "platform/render/gl_loader.h"

#include <charconv>
#include <cstring>
#include <vector>

#include "platform/render/gl.h"

namespace render {

namespace gl {
#define TESSERA_GL_DEFINE(Name, NAME) PFNGL##NAME##PROC gl##Name = nullptr;
TESSERA_GL_FUNCTIONS(TESSERA_GL_DEFINE)
#undef TESSERA_GL_DEFINE
}  // namespace gl

namespace {

template <typename Function>
void Resolve(const GlLookup& lookup, const char* name, Function& function, std::vector<const char*>& missing) {
  void* address = lookup(name);
  // Null rather than a pointer left from an earlier context.
  function = reinterpret_cast<Function>(address);
  if (!address) missing.push_back(name);
}

}  // namespace

std::string LoadGlFunctions(const GlLookup& lookup) {
  std::vector<const char*> missing;
#define TESSERA_GL_RESOLVE(Name, NAME) Resolve(lookup, "gl" #Name, gl::gl##Name, missing);
  TESSERA_GL_FUNCTIONS(TESSERA_GL_RESOLVE)
#undef TESSERA_GL_RESOLVE
  if (missing.empty()) return {};
  std::string names;
  // The separator is empty while names is, so two missing entries read "glClear, glFlush".
  for (const char* name : missing) names += (names.empty() ? "" : ", ") + std::string(name);
  return (missing.size() == 1 ? "OpenGL function " + names + " is" : "OpenGL functions " + names + " are") +
         " missing from the driver";
}

std::optional<GlVersion> ParseGlVersion(const char* text) {
  if (!text) return std::nullopt;
  const char* end = text + std::strlen(text);
  GlVersion version;
  const auto major = std::from_chars(text, end, version.major);
  // The dot must follow the major number at once: "4" gives none, "4.5 (Core" gives 4 and 5.
  if (major.ec != std::errc() || major.ptr == end || *major.ptr != '.') return std::nullopt;
  const auto minor = std::from_chars(major.ptr + 1, end, version.minor);
  if (minor.ec != std::errc()) return std::nullopt;
  return version;
}

}  // namespace render
