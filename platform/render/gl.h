#pragma once
// The OpenGL entry points: WebGL 2 (OpenGL ES 3.0) in the browser; on the
// desktop (a GL 3.3 core context, of which the renderer uses only what OpenGL
// ES 3.0 has) function pointers that LoadGlFunctions (gl_loader.h) resolves once
// the context is current.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#define TESSERA_GLES 1
#else
// The ES 3.0 header gives the types and the function types, and with its
// prototypes off a call to a function missing from the table below does not
// compile, nor one that ES 3.0 lacks.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

// Every GL function the desktop calls, as X(Name, NAME): the pointer glName of
// the header's type PFNGLNAMEPROC.
#define TESSERA_GL_FUNCTIONS(X) \
  X(ActiveTexture, ACTIVETEXTURE) \
  X(AttachShader, ATTACHSHADER) \
  X(BindBuffer, BINDBUFFER) \
  X(BindFramebuffer, BINDFRAMEBUFFER) \
  X(BindRenderbuffer, BINDRENDERBUFFER) \
  X(BindTexture, BINDTEXTURE) \
  X(BindVertexArray, BINDVERTEXARRAY) \
  X(BlendFunc, BLENDFUNC) \
  X(BlendFuncSeparate, BLENDFUNCSEPARATE) \
  X(BlitFramebuffer, BLITFRAMEBUFFER) \
  X(BufferData, BUFFERDATA) \
  X(BufferSubData, BUFFERSUBDATA) \
  X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS) \
  X(Clear, CLEAR) \
  X(ClearColor, CLEARCOLOR) \
  X(CompileShader, COMPILESHADER) \
  X(CopyTexSubImage2D, COPYTEXSUBIMAGE2D) \
  X(CreateProgram, CREATEPROGRAM) \
  X(CreateShader, CREATESHADER) \
  X(DeleteBuffers, DELETEBUFFERS) \
  X(DeleteFramebuffers, DELETEFRAMEBUFFERS) \
  X(DeleteProgram, DELETEPROGRAM) \
  X(DeleteRenderbuffers, DELETERENDERBUFFERS) \
  X(DeleteShader, DELETESHADER) \
  X(DeleteTextures, DELETETEXTURES) \
  X(DeleteVertexArrays, DELETEVERTEXARRAYS) \
  X(DepthFunc, DEPTHFUNC) \
  X(DepthMask, DEPTHMASK) \
  X(DetachShader, DETACHSHADER) \
  X(Disable, DISABLE) \
  X(DrawArrays, DRAWARRAYS) \
  X(DrawElementsInstanced, DRAWELEMENTSINSTANCED) \
  X(Enable, ENABLE) \
  X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY) \
  X(Flush, FLUSH) \
  X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER) \
  X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D) \
  X(GenBuffers, GENBUFFERS) \
  X(GenFramebuffers, GENFRAMEBUFFERS) \
  X(GenRenderbuffers, GENRENDERBUFFERS) \
  X(GenTextures, GENTEXTURES) \
  X(GenVertexArrays, GENVERTEXARRAYS) \
  X(GetIntegerv, GETINTEGERV) \
  X(GetProgramInfoLog, GETPROGRAMINFOLOG) \
  X(GetProgramiv, GETPROGRAMIV) \
  X(GetShaderInfoLog, GETSHADERINFOLOG) \
  X(GetShaderiv, GETSHADERIV) \
  X(GetString, GETSTRING) \
  X(GetUniformLocation, GETUNIFORMLOCATION) \
  X(LinkProgram, LINKPROGRAM) \
  X(PixelStorei, PIXELSTOREI) \
  X(PolygonOffset, POLYGONOFFSET) \
  X(ReadBuffer, READBUFFER) \
  X(ReadPixels, READPIXELS) \
  X(RenderbufferStorageMultisample, RENDERBUFFERSTORAGEMULTISAMPLE) \
  X(Scissor, SCISSOR) \
  X(ShaderSource, SHADERSOURCE) \
  X(TexImage2D, TEXIMAGE2D) \
  X(TexParameteri, TEXPARAMETERI) \
  X(TexStorage2D, TEXSTORAGE2D) \
  X(TexSubImage2D, TEXSUBIMAGE2D) \
  X(Uniform1f, UNIFORM1F) \
  X(Uniform1i, UNIFORM1I) \
  X(Uniform2f, UNIFORM2F) \
  X(Uniform3fv, UNIFORM3FV) \
  X(Uniform4fv, UNIFORM4FV) \
  X(UniformMatrix4fv, UNIFORMMATRIX4FV) \
  X(UseProgram, USEPROGRAM) \
  X(VertexAttribDivisor, VERTEXATTRIBDIVISOR) \
  X(VertexAttribPointer, VERTEXATTRIBPOINTER) \
  X(Viewport, VIEWPORT)

namespace render::gl {
#define TESSERA_GL_DECLARE(Name, NAME) extern PFNGL##NAME##PROC gl##Name;
TESSERA_GL_FUNCTIONS(TESSERA_GL_DECLARE)
#undef TESSERA_GL_DECLARE
}  // namespace render::gl

// Callable by their plain names, as the header's prototypes are in the browser,
// so that one source serves both. The pointers themselves live in a namespace:
// global ones would be the same names as the GL library's own functions, which
// <GL/gl.h> declares wherever it is included.
#define TESSERA_GL_USING(Name, NAME) using render::gl::gl##Name;
TESSERA_GL_FUNCTIONS(TESSERA_GL_USING)
#undef TESSERA_GL_USING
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
