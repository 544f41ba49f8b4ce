/*
 * Builds a GLSL program in one pass over its two stages: each file is read, compiled and attached,
 * and the link follows once both are attached. A stage's source text lives only until its compile
 * has been checked. Since a failure ends the process, a returned name is that of a linked program,
 * already made current.
 */
#include "InitShader.h"

#include <cstdlib>
#include <iostream>
#include <new>

namespace Quillon {

char* readShaderSource(const char* shaderFile)
{
    FILE* fp = std::fopen(shaderFile, "r");
    if (fp == nullptr)
        return nullptr;
    // A file whose length cannot be told (a directory, a pipe) is unreadable.
    if (std::fseek(fp, 0L, SEEK_END) != 0) {
        std::fclose(fp);
        return nullptr;
    }
    // Taken at the end of the file, the position is its length; ftell gives -1 on failure, which
    // must be caught before the cast to an unsigned size.
    const long size = std::ftell(fp);
    if (size < 0 || std::fseek(fp, 0L, SEEK_SET) != 0) {
        std::fclose(fp);
        return nullptr;
    }
    char* buf = new (std::nothrow) char[static_cast<std::size_t>(size) + 1];
    if (buf == nullptr) {
        std::fclose(fp);
        return nullptr;
    }
    const std::size_t got = std::fread(buf, 1, static_cast<std::size_t>(size), fp);
    // Text mode may translate line ends, so fewer characters can arrive than size says: where CR
    // LF becomes LF, 100 bytes with 4 line ends give got = 96. The terminator therefore goes at
    // got.
    buf[got] = '\0';
    std::fclose(fp);
    return buf;
}

namespace {
// The compile log of a shader or the link log of a program, on standard error.
// Shaders and programs read their logs through functions of the same shape.
void printInfoLog(GLuint object, PFNGLGETSHADERIVPROC getParameter, PFNGLGETSHADERINFOLOGPROC getLog)
{
    GLint logSize = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &logSize);
    // With no log the length is 0; one character is still allocated and set to NUL, so that
    // printing stays valid.
    char* log = new char[static_cast<std::size_t>(logSize > 0 ? logSize : 1)];
    log[0] = '\0';
    getLog(object, logSize, nullptr, log);
    std::cerr << log << std::endl;
    delete[] log;
}
}  // namespace

GLuint InitShader(const char* vShaderFile, const char* fShaderFile)
{
    struct Shader {
        const char* filename;
        GLenum type;
        GLchar* source;
    } shaders[2] = {
        {vShaderFile, GL_VERTEX_SHADER, nullptr},
        {fShaderFile, GL_FRAGMENT_SHADER, nullptr},
    };

    const GLuint program = glCreateProgram();

    for (Shader& s : shaders) {
        s.source = readShaderSource(s.filename);
        if (s.source == nullptr) {
            std::cerr << "Failed to read " << s.filename << std::endl;
            std::exit(EXIT_FAILURE);
        }

        const GLuint shader = glCreateShader(s.type);
        const GLchar* text = s.source;
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);

        GLint compiled = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (!compiled) {
            std::cerr << s.filename << " failed to compile:" << std::endl;
            printInfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
            delete[] s.source;
            std::exit(EXIT_FAILURE);
        }

        // glShaderSource copied the text, so the buffer is no longer needed.
        delete[] s.source;
        s.source = nullptr;
        glAttachShader(program, shader);
    }

    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::cerr << "Shader program failed to link" << std::endl;
        printInfoLog(program, glGetProgramiv, glGetProgramInfoLog);
        std::exit(EXIT_FAILURE);
    }

    glUseProgram(program);
    return program;
}

}  // namespace Quillon
