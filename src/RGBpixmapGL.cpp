// The upload of an RGBpixmap as an OpenGL texture, apart from the reader and
// writer so that those build without GL.

#include "RGBpixmap.h"

#include <GL/gl.h>

void RGBpixmap::setTexture(unsigned int textureName) const
{
    glBindTexture(GL_TEXTURE_2D, textureName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // Pixel rows are packed without padding, so any width uploads unskewed
    // only with an alignment of 1; the caller's alignment is put back after.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, nCols, nRows, 0, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}
