#pragma once
// The OpenGL entry points: libepoxy on the desktop (a GL 3.3 core context, of
// which the renderer uses only what OpenGL ES 3.0 has), WebGL 2 (OpenGL ES 3.0)
// in the browser.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#define TESSERA_GLES 1
#else
#include <epoxy/gl.h>
#endif

namespace render {

// The first lines of every shader: the renderer's shaders are written in the
// GLSL that both dialects share.
#if defined(TESSERA_GLES)
inline constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

}  // namespace render
