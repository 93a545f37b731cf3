#pragma once
// OpenGL 3.3 core entry points for the window and the renderer.
//
// The functions are linked directly against the system's GL library with the prototypes
// from <GL/glext.h>: on Linux the GL vendor-neutral dispatch library routes every call to
// whichever context is current, GLX (an SDL window) or EGL (the off-screen context), so no
// loader is needed. A port to OpenGL ES 3.0 replaces this header with <GLES3/gl3.h>; the
// renderer calls nothing outside the ES 3.0 subset.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
