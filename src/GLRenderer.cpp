#include "GLRenderer.h"

#include <GL/freeglut.h>

#include <vector>

#include "GLLighting.h"
#include "RGBpixmap.h"
#include "Renderer.h"

namespace {
GLenum glKind(PrimitiveKind kind)
{
    switch (kind) {
    case PrimitiveKind::kPoints:
        return GL_POINTS;
    case PrimitiveKind::kLines:
        return GL_LINES;
    case PrimitiveKind::kLineLoop:
        return GL_LINE_LOOP;
    case PrimitiveKind::kLineStrip:
        return GL_LINE_STRIP;
    case PrimitiveKind::kTriangles:
        return GL_TRIANGLES;
    case PrimitiveKind::kQuadStrip:
        return GL_QUAD_STRIP;
    case PrimitiveKind::kPolygon:
        break;
    }
    return GL_POLYGON;
}

void setEnabled(GLenum cap, DrawStyle::Switch s)
{
    if (s == DrawStyle::Switch::kOn)
        glEnable(cap);
    else if (s == DrawStyle::Switch::kOff)
        glDisable(cap);
}

class GLRenderer final : public Renderer {
public:
    void beginFrame() override
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void endFrame() override { glFlush(); }

    // The one place the drawing state is switched. In this order, each only when the style
    // does not keep it:
    //   polygon     glPolygonMode: both sides as lines, both filled, or fronts filled and
    //               backs as lines
    //   shade       glShadeModel GL_FLAT or GL_SMOOTH
    //   lighting    off: GL_LIGHTING and GL_LIGHT0 off (GL_COLOR_MATERIAL left as it is);
    //               the scene's light: GL_COLOR_MATERIAL off, GL_LIGHTING and GL_LIGHT0 on;
    //               the fixed set-up: GL_LIGHTING, GL_COLOR_MATERIAL and GL_LIGHT0 on
    //   normalize   GL_NORMALIZE
    //   depthTest   GL_DEPTH_TEST
    //   cullBack    glCullFace(GL_BACK) with GL_CULL_FACE on, or GL_CULL_FACE off
    //   texturing   GL_TEXTURE_2D off, or on (the image is bound per primitive and sphere)
    //   pointSize   glPointSize, when above 0
    //   lightFeed   light 0's parameters from the scene's light (feedLightZero, through the
    //               current model-view), or the fixed set-up (setUpFixedLighting); colour
    //               material is already on by then, as the fixed set-up needs
    // It also remembers how the primitives' colours are used (colorUse, shininess).
    void apply(const DrawStyle& s) override
    {
        using S = DrawStyle;
        switch (s.polygon) {
        case S::Polygon::kLines:
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            break;
        case S::Polygon::kFilled:
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            break;
        case S::Polygon::kFilledFrontLinesBack:
            glPolygonMode(GL_FRONT, GL_FILL);
            glPolygonMode(GL_BACK, GL_LINE);
            break;
        case S::Polygon::kKeep:
            break;
        }

        if (s.shade != S::Shade::kKeep)
            glShadeModel(s.shade == S::Shade::kFlat ? GL_FLAT : GL_SMOOTH);

        switch (s.lighting) {
        case S::Lighting::kOff:
            glDisable(GL_LIGHTING);
            glDisable(GL_LIGHT0);
            break;
        case S::Lighting::kSceneLight:
            glDisable(GL_COLOR_MATERIAL);
            glEnable(GL_LIGHTING);
            glEnable(GL_LIGHT0);
            break;
        case S::Lighting::kFixedSetUp:
            glEnable(GL_LIGHTING);
            glEnable(GL_COLOR_MATERIAL);
            glEnable(GL_LIGHT0);
            break;
        case S::Lighting::kKeep:
            break;
        }

        setEnabled(GL_NORMALIZE, s.normalize);
        setEnabled(GL_DEPTH_TEST, s.depthTest);
        if (s.cullBack == S::Switch::kOn)
            glCullFace(GL_BACK);
        setEnabled(GL_CULL_FACE, s.cullBack);

        if (s.texturing == S::Texturing::kOff)
            glDisable(GL_TEXTURE_2D);
        else if (s.texturing != S::Texturing::kKeep)
            glEnable(GL_TEXTURE_2D);

        if (s.pointSize > 0.0f)
            glPointSize(s.pointSize);

        switch (s.lightFeed) {
        case S::LightFeed::kSceneLight:
            feedLightZero(s.lightPosition, s.lightIntensity);
            break;
        case S::LightFeed::kFixedSetUp:
            setUpFixedLighting(s.lightPosition);
            break;
        case S::LightFeed::kNone:
            break;
        }

        colorUse_ = s.colorUse;
        shininess_ = s.shininess;
    }

    // The switches and polygon modes only; the texture binding stays, since the surface shows
    // the image bound last. Mesa 22's glPopAttrib leaves the lights' switches as they are, so
    // light 0's is saved and put back here too.
    void saveState() override
    {
        glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
        saved_.push_back({colorUse_, shininess_, glIsEnabled(GL_LIGHT0) == GL_TRUE});
    }

    void restoreState() override
    {
        glPopAttrib();
        if (saved_.empty())
            return;
        const Saved& s = saved_.back();
        if (s.light0)
            glEnable(GL_LIGHT0);
        else
            glDisable(GL_LIGHT0);
        colorUse_ = s.colorUse;
        shininess_ = s.shininess;
        saved_.pop_back();
    }

    void perspective(double fovy, double aspect, double zNear, double zFar) override
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(fovy, aspect, zNear, zFar);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    void ortho2D(double left, double right, double bottom, double top) override
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(left, right, bottom, top);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    void lookAt(const float eye[3], const float ref[3], const float up[3]) override
    {
        gluLookAt(eye[0], eye[1], eye[2], ref[0], ref[1], ref[2], up[0], up[1], up[2]);
    }

    void pushMatrix() override { glPushMatrix(); }
    void popMatrix() override { glPopMatrix(); }
    void multMatrix(const float m[16]) override { glMultMatrixf(m); }
    void scale(float f) override { glScalef(f, f, f); }

    void primitive(PrimitiveKind kind, const Vertex* corners, int n, const PrimitiveParts& parts) override
    {
        if (parts.image >= 0)
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(parts.image));
        if (parts.color != nullptr)
            useColor(parts.color);
        glBegin(glKind(kind));
        for (int k = 0; k < n; ++k) {
            const Vertex& v = corners[k];
            if (parts.cornerColors)
                useColor(v.color);
            if (parts.normals)
                glNormal3fv(v.normal);
            if (parts.texCoords)
                glTexCoord2fv(v.texCoord);
            glVertex3fv(v.position);
        }
        glEnd();
    }

    void sphere(double radius, int slices, int stacks, SphereForm form, const float rgb[3],
                int image) override
    {
        switch (form) {
        case SphereForm::kWire:
            glColor3fv(rgb);
            glutWireSphere(radius, slices, stacks);
            break;
        case SphereForm::kSolid:
            glColor3fv(rgb);
            glutSolidSphere(radius, slices, stacks);
            break;
        case SphereForm::kTextured:
            if (quadric_ == nullptr) {
                // Every textured sphere is drawn alike: filled, smooth normals, image
                // coordinates.
                quadric_ = gluNewQuadric();
                gluQuadricTexture(quadric_, GL_TRUE);
                gluQuadricNormals(quadric_, GLU_SMOOTH);
                gluQuadricDrawStyle(quadric_, GLU_FILL);
            }
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(image));
            glColor3fv(rgb);
            gluSphere(quadric_, radius, slices, stacks);
            break;
        }
    }

    // The program's image ids are the texture objects' names.
    void uploadImage(int id, const RGBpixmap& pix) override
    {
        const auto name = static_cast<GLuint>(id);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        // Pixel rows are packed without padding, so any width uploads unskewed only with an
        // alignment of 1; the caller's alignment is put back after.
        GLint alignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, pix.nCols, pix.nRows, 0, GL_RGB, GL_UNSIGNED_BYTE, pix.pixel);
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    }

    GLRenderer() = default;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;
    // The quadric goes with the renderer, at the program's end, while GLU is still there.
    ~GLRenderer()
    {
        if (quadric_ != nullptr)
            gluDeleteQuadric(quadric_);
    }

private:
    // What saveState keeps beside GL's attribute stack.
    struct Saved {
        DrawStyle::ColorUse colorUse;
        float shininess;
        bool light0;
    };

    // A colour given with a primitive, as the style last applied uses it.
    void useColor(const float rgb[3]) const
    {
        if (colorUse_ == DrawStyle::ColorUse::kMaterial)
            setMaterialFromColor(rgb, shininess_);
        else
            glColor3fv(rgb);
    }

    DrawStyle::ColorUse colorUse_ = DrawStyle::ColorUse::kPlain;
    float shininess_ = 0.0f;
    std::vector<Saved> saved_;
    GLUquadric* quadric_ = nullptr;
};

GLRenderer glRenderer;
}  // namespace

void installGLRenderer() { setRenderer(&glRenderer); }
