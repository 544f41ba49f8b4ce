#include "Surface.h"

#include <GL/gl.h>

#include "Korvath.h"

Surface::Surface() : rows(0), cols(0) { reset(); }

Surface::~Surface() = default;

void Surface::reset()
{
    rows = 0;
    cols = 0;
}

void Surface::draw()
{
    glPushMatrix();
    ctmMultiply();
    const float f = static_cast<float>(0.01 * s);
    glScalef(f, f, f);
    drawSurface();
    glPopMatrix();
}

void Surface::drawSurface() const
{
    const int R = rows;
    const int C = cols;
    if (R < 2 || C < 2)
        return;

    switch (renderMode) {
    case 0:
        // No colour of its own: the caller's current colour shows.
        for (int c = 0; c < C - 1; ++c)
            for (int r = 0; r < R - 1; ++r) {
                glBegin(GL_LINE_LOOP);
                glVertex3f(vertex[r][c].x, vertex[r][c].y, vertex[r][c].z);
                glVertex3f(vertex[r + 1][c].x, vertex[r + 1][c].y, vertex[r + 1][c].z);
                glVertex3f(vertex[r + 1][c + 1].x, vertex[r + 1][c + 1].y, vertex[r + 1][c + 1].z);
                glVertex3f(vertex[r][c + 1].x, vertex[r][c + 1].y, vertex[r][c + 1].z);
                glEnd();
            }
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        glPolygonMode(GL_FRONT, GL_FILL);
        glPolygonMode(GL_BACK, GL_LINE);
        glColor3f(0.0f, 1.0f, 1.0f);
        for (int c = 0; c < C - 1; ++c) {
            glBegin(GL_QUAD_STRIP);
            for (int r = 0; r < R; ++r) {
                glNormal3f(normal[r][c].x, normal[r][c].y, normal[r][c].z);
                glVertex3f(vertex[r][c].x, vertex[r][c].y, vertex[r][c].z);
                glNormal3f(normal[r][c + 1].x, normal[r][c + 1].y, normal[r][c + 1].z);
                glVertex3f(vertex[r][c + 1].x, vertex[r][c + 1].y, vertex[r][c + 1].z);
            }
            glEnd();
        }
        break;
    case 5: {
        // s runs around the axis, t along the curve.
        float sCoord[kMaxRows];
        float tCoord[kMaxCols];
        for (int r = 0; r < R; ++r)
            sCoord[r] = static_cast<float>(r) / static_cast<float>(R - 1);
        for (int c = 0; c < C; ++c)
            tCoord[c] = static_cast<float>(c) / static_cast<float>(C - 1);

        glEnable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT, GL_FILL);
        glPolygonMode(GL_BACK, GL_LINE);
        for (int c = 0; c < C - 1; ++c) {
            glBegin(GL_QUAD_STRIP);
            for (int r = 0; r < R; ++r) {
                glTexCoord2f(sCoord[r], tCoord[c]);
                glNormal3f(normal[r][c].x, normal[r][c].y, normal[r][c].z);
                glVertex3f(vertex[r][c].x, vertex[r][c].y, vertex[r][c].z);
                glTexCoord2f(sCoord[r], tCoord[c + 1]);
                glNormal3f(normal[r][c + 1].x, normal[r][c + 1].y, normal[r][c + 1].z);
                glVertex3f(vertex[r][c + 1].x, vertex[r][c + 1].y, vertex[r][c + 1].z);
            }
            glEnd();
        }
        glDisable(GL_TEXTURE_2D);
        break;
    }
    default:
        break;
    }
}
