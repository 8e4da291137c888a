#pragma once
// The OpenGL entry points, declared by the system headers and resolved by
// the GL library the platform links (Mesa through GLVND on Linux). The
// renderer keeps to what GLES 3.0 has, so the phone's headers serve as well:
// Android builds use them, and the desktop build compiles the GL files
// against them once more to keep it so (BRISK_GLES_HEADERS).
#if defined(__ANDROID__) || defined(BRISK_GLES_HEADERS)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
