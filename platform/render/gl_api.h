#pragma once
// The OpenGL entry points, declared by the system headers and resolved by
// the GL library the platform links (Mesa through GLVND on Linux).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
