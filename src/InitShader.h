#pragma once
// Loads a GLSL program from a vertex and a fragment shader file, and names
// OpenGL error codes. The loader needs a current context of version 2.0 or
// later with GLEW initialised. It ends the process with status 1 on failure.
// ErrorString and _CheckError are private to each file that includes this.

#include <GL/glew.h>

#include <cstdio>

namespace Quillon {
GLuint InitShader(const char* vShaderFile, const char* fShaderFile);
// The whole file as a new NUL-terminated array (release with delete[]), or
// null when it cannot be read.
char* readShaderSource(const char* shaderFile);
}  // namespace Quillon

[[maybe_unused]] static const char* ErrorString(GLenum error)
{
    switch (error) {
    case GL_NO_ERROR:
        return "GL_NO_ERROR";
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW:
        return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
        return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default:
        // Codes added by later OpenGL versions, or anything unknown.
        return "unknown GL error";
    }
}

// Prints every pending OpenGL error with the caller's position; with none
// pending it still reports GL_NO_ERROR once.
// Called through the CheckError() macro below; the underscore name is the one callers know.
[[maybe_unused]] static void _CheckError(const char* file, int line)  // NOLINT(bugprone-reserved-identifier)
{
    GLenum e = glGetError();
    do {
        std::fprintf(stderr, "[%s:%d] %s\n", file, line, ErrorString(e));
        e = glGetError();
    } while (e != GL_NO_ERROR);
}

#define CheckError() _CheckError(__FILE__, __LINE__)
