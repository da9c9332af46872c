#pragma once
// The OpenGL entry points: libepoxy on the desktop (a GL 3.3 core context, of
// which the renderer uses only what OpenGL ES 3.0 has); a browser build would
// include <GLES3/gl3.h> here instead.
#include <epoxy/gl.h>
