#include "GLRenderer.h"

#include <GL/freeglut.h>

#include "Camera.h"
#include "FrameInputs.h"
#include "GLState.h"
#include "Light.h"
#include "Lighting.h"
#include "Modes.h"
#include "Renderer.h"
#include "Sphere.h"
#include "Surface.h"
#include "World.h"

void lineSegment(float x1, float y1, float z1, float x2, float y2, float z2)
{
    glBegin(GL_LINES);
    glVertex3f(x1, y1, z1);
    glVertex3f(x2, y2, z2);
    glEnd();
}

namespace {
// Requests for the window go to freeglut only once it has one; the scene logic
// is also driven without one.
bool haveWindow() { return glutGet(GLUT_INIT_STATE) != 0 && glutGetWindow() != 0; }

// A grid entry as the three floats that glVertex3fv and glNormal3fv take.
struct Xyz {
    float v[3];
};
Xyz xyz(const Point& p) { return {{p.x, p.y, p.z}}; }
Xyz xyz(const Vector& n) { return {{n.x, n.y, n.z}}; }

// One quadrilateral strip between columns c and c + 1, row by row, each vertex
// with its normal, and with texture coordinates (s by row, t by column) when
// they are given. Column c comes first in each row, so that the quads wind
// round the grid's front side, unless that side is reversed.
void drawStrip(const Surface& g, int c, const float* sCoord, const float* tCoord)
{
    const int first = g.frontReversed ? c + 1 : c;
    const int step = g.frontReversed ? -1 : 1;
    glBegin(GL_QUAD_STRIP);
    for (int r = 0; r < g.rows; ++r)
        for (int k = first, n = 0; n < 2; k += step, ++n) {
            if (sCoord != nullptr)
                glTexCoord2f(sCoord[r], tCoord[k]);
            glNormal3fv(xyz(g.normal[r][k]).v);
            glVertex3fv(xyz(g.vertex[r][k]).v);
        }
    glEnd();
}

// The surface's grid under renderMode.
void drawGrid(const Surface& g, int renderMode)
{
    const int R = g.rows;
    const int C = g.cols;
    if (R < 2 || C < 2)
        return;

    switch (renderMode) {
    case RenderMode::kWire:
        // No colour of its own: the caller's current colour shows.
        for (int c = 0; c < C - 1; ++c)
            for (int r = 0; r < R - 1; ++r) {
                glBegin(GL_LINE_LOOP);
                glVertex3fv(xyz(g.vertex[r][c]).v);
                glVertex3fv(xyz(g.vertex[r + 1][c]).v);
                glVertex3fv(xyz(g.vertex[r + 1][c + 1]).v);
                glVertex3fv(xyz(g.vertex[r][c + 1]).v);
                glEnd();
            }
        break;
    case RenderMode::kOwnConstant:
    case RenderMode::kGLFlat:
    case RenderMode::kGLSmooth:
    case RenderMode::kFixedLighting:
        glColor3f(0.0f, 1.0f, 1.0f);
        for (int c = 0; c < C - 1; ++c)
            drawStrip(g, c, nullptr, nullptr);
        break;
    case RenderMode::kTexture: {
        // s runs around the axis, t along the curve.
        float sCoord[Surface::kMaxRows];
        float tCoord[Surface::kMaxCols];
        for (int r = 0; r < R; ++r)
            sCoord[r] = static_cast<float>(r) / static_cast<float>(R - 1);
        for (int c = 0; c < C; ++c)
            tCoord[c] = static_cast<float>(c) / static_cast<float>(C - 1);

        glEnable(GL_TEXTURE_2D);
        for (int c = 0; c < C - 1; ++c)
            drawStrip(g, c, sCoord, tCoord);
        glDisable(GL_TEXTURE_2D);
        break;
    }
    default:
        break;
    }
}

class GLRenderer final : public Renderer {
public:
    void redisplay() override
    {
        if (haveWindow())
            glutPostRedisplay();
    }

    void setIdle(void (*callback)()) override
    {
        if (glutGet(GLUT_INIT_STATE) != 0)
            glutIdleFunc(callback);
    }

    void resetChosen() override { resetEnableState(); }
    void cullingChosen(int cullMode) override { cullingEnableState(cullMode); }
    void shadingChosen(int renderMode, const Light& light) override { shadingEnableState(renderMode, light); }

    void loadCamera(const Camera& c) override
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(c.viewAngle, c.aspect, c.nearDist, c.farDist);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(c.eye.x, c.eye.y, c.eye.z, c.ref.x, c.ref.y, c.ref.z, c.viewup.x, c.viewup.y, c.viewup.z);
    }

    void multiplyModelMatrix(const Shape& shape) override
    {
        float cm[16];
        shape.getGLMatrix(cm);
        glMultMatrixf(cm);
    }

    void worldAxes(const FrameInputs& in) override
    {
        beginPlainState(in);
        glColor3f(1.0f, 0.0f, 0.0f);
        lineSegment(-2.0f, 0.0f, 0.0f, 4.0f, 0.0f, 0.0f);
        glColor3f(0.0f, 1.0f, 0.0f);
        lineSegment(0.0f, -2.0f, 0.0f, 0.0f, 4.0f, 0.0f);
        glColor3f(0.0f, 0.0f, 1.0f);
        lineSegment(0.0f, 0.0f, -2.0f, 0.0f, 0.0f, 4.0f);
    }

    void feedLight0(const Light& light) override { feedLightZero(light); }

    void lightMarker(const Light& light) override
    {
        // A plain grey ball in every mode, under the depth rule the caller set.
        markerDrawState();
        glPushMatrix();
        light.ctmMultiply();
        glColor3f(light.intensity, light.intensity, light.intensity);
        glutSolidSphere(light.size, 10, 10);
        glPopMatrix();
    }

    void beginModel(const Shape& model, const FrameInputs& in) override
    {
        glPushMatrix();
        model.ctmMultiply();
        glScalef(model.s, model.s, model.s);
        beginModelState(in);
    }

    void modelFace(const Polyhedron::FaceData& f, const FrameInputs& in, float shade) override
    {
        const GLenum filled = f.triangle ? GL_TRIANGLES : GL_POLYGON;
        // The corners in drawing order, positions only.
        const auto sendCorners = [&f]() {
            for (int k = 0; k < f.n; ++k)
                glVertex3fv(f.vertex[f.corners[k]]);
        };
        switch (in.renderMode) {
        case RenderMode::kWire:
            glColor3fv(f.lineColor);
            glBegin(GL_LINE_LOOP);
            sendCorners();
            glEnd();
            break;
        case RenderMode::kOwnConstant:
            glColor3f(f.color[0] * shade, f.color[1] * shade, f.color[2] * shade);
            glBegin(filled);
            sendCorners();
            glEnd();
            break;
        case RenderMode::kGLFlat:
            if (in.glLighting())
                setMaterialFromColor(f.color, 50.0f);
            else
                glColor3fv(f.color);
            glBegin(filled);
            glNormal3fv(f.normal);
            sendCorners();
            glEnd();
            break;
        case RenderMode::kGLSmooth: {
            const bool lit = in.glLighting();
            glBegin(filled);
            for (int k = 0; k < f.n; ++k) {
                const int c = f.corners[k];
                if (lit)
                    setMaterialFromColor(f.vertexColor[c], 20.0f);
                else
                    glColor3fv(f.vertexColor[c]);
                glNormal3fv(f.vertexNormal[c]);
                glVertex3fv(f.vertex[c]);
            }
            glEnd();
            break;
        }
        case RenderMode::kTexture:
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, f.texture);
            glColor3f(1.0f, 1.0f, 1.0f);
            glBegin(filled);
            glNormal3fv(f.normal);
            for (int k = 0; k < f.n; ++k) {
                glTexCoord2fv(f.texCoord[k]);
                glVertex3fv(f.vertex[f.corners[k]]);
            }
            glEnd();
            glDisable(GL_TEXTURE_2D);
            break;
        default:  // fixed lighting ("GLSL Phong shading") and any other value: plain face colour
            glColor3f(f.color[0], f.color[1], f.color[2]);
            glBegin(filled);
            sendCorners();
            glEnd();
            break;
        }
    }

    void endModel() override
    {
        endModelState();
        glPopMatrix();
    }

    void beginPart(const Shape& parent) override
    {
        glPushMatrix();
        parent.ctmMultiply();
        glScalef(parent.s, parent.s, parent.s);
    }

    void endPart() override { glPopMatrix(); }

    void sphere(Sphere& b, const FrameInputs& in) override
    {
        beginSphereState(in);
        glPushMatrix();
        b.ctmMultiply();
        switch (in.renderMode) {
        case RenderMode::kWire:
            glColor3f(b.color[0], b.color[1], b.color[2]);
            glutWireSphere(b.radius, b.slices, b.stacks);
            break;
        case RenderMode::kOwnConstant:
        case RenderMode::kGLFlat:
        case RenderMode::kGLSmooth:
        case RenderMode::kFixedLighting:
            glColor3f(b.color[0], b.color[1], b.color[2]);
            glutSolidSphere(b.radius, b.slices, b.stacks);
            break;
        case RenderMode::kTexture:
            if (b.quadric == nullptr)
                b.quadric = gluNewQuadric();
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, b.textureID);
            glColor3f(1.0f, 1.0f, 1.0f);
            gluQuadricTexture(b.quadric, GL_TRUE);
            gluQuadricNormals(b.quadric, GLU_SMOOTH);
            gluQuadricDrawStyle(b.quadric, GLU_FILL);
            gluSphere(b.quadric, b.radius, b.slices, b.stacks);
            glDisable(GL_TEXTURE_2D);
            break;
        default:
            break;
        }
        glPopMatrix();
        endSphereState();
    }

    void releaseQuadric(GLUquadric* quadric) override { gluDeleteQuadric(quadric); }

    void surface(const Surface& g, const FrameInputs& in) override
    {
        glPushMatrix();
        g.ctmMultiply();
        // Model units are window pixels: the surface is drawn at one hundredth of its scale.
        const float f = static_cast<float>(0.01 * g.s);
        glScalef(f, f, f);
        surfaceGrid(g, in);
        glPopMatrix();
    }

    void surfaceGrid(const Surface& g, const FrameInputs& in) override
    {
        beginSurfaceState(in);
        drawGrid(g, in.renderMode);
        endSurfaceState();
    }

    void view2D(float left, float right, float bottom, float top) override
    {
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(left, right, bottom, top);
        // Model-view is left current, as every other frame leaves it.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        begin2DViewState();

        // The axes over the middle half of the view.
        glBegin(GL_LINES);
        glColor3f(1.0f, 0.0f, 0.0f);
        glVertex2f(left / 2.0f, 0.0f);
        glVertex2f(right / 2.0f, 0.0f);
        glColor3f(0.0f, 1.0f, 0.0f);
        glVertex2f(0.0f, bottom / 2.0f);
        glVertex2f(0.0f, top / 2.0f);
        glEnd();
    }

    void polyline(const Point* points, int n) override
    {
        glColor3f(1.0f, 1.0f, 1.0f);
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i < n; ++i)
            glVertex2f(points[i].x, points[i].y);
        glEnd();
    }

    void dots(const Point* points, int n) override
    {
        glPointSize(3.0f);
        glColor3f(1.0f, 1.0f, 0.0f);
        glBegin(GL_POINTS);
        for (int i = 0; i < n; ++i)
            glVertex2f(points[i].x, points[i].y);
        glEnd();
    }
};

GLRenderer glRenderer;
}  // namespace

void installGLRenderer() { setRenderer(&glRenderer); }
