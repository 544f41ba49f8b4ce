#include "GLState.h"

#include <GL/gl.h>

#include "FrameInputs.h"
#include "Lighting.h"
#include "Modes.h"

namespace {
void setEnabled(GLenum cap, bool on)
{
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

// Own colours: no lighting and no texture, whatever a shading command switched on.
void usePlainColors()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
}

// The faces' own materials lit by light 0, not the current colour that "GLSL
// Phong shading" made the material with GL_COLOR_MATERIAL.
void lightWithOwnMaterials()
{
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
}

void useShadeModel(int renderMode) { glShadeModel(renderMode == RenderMode::kGLFlat ? GL_FLAT : GL_SMOOTH); }
}  // namespace

void beginModelState(const FrameInputs& in)
{
    glEnable(GL_NORMALIZE);
    const bool glCulling = in.cullMode == CullMode::kGLBackFace || in.cullMode == CullMode::kGLBackFaceDepth;
    if (glCulling)
        glCullFace(GL_BACK);
    setEnabled(GL_CULL_FACE, glCulling);
    // Texture mode hides the back faces by depth whatever the culling: a face's image must
    // not show through the faces in front of it.
    setEnabled(GL_DEPTH_TEST, in.depthTested());
    // In texture mode each face switches texturing on for its own image and off again.
    glDisable(GL_TEXTURE_2D);

    switch (in.renderMode) {
    case RenderMode::kWire:
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glDisable(GL_LIGHTING);
        break;
    case RenderMode::kGLFlat:
    case RenderMode::kGLSmooth:
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        useShadeModel(in.renderMode);
        if (in.glLighting())
            lightWithOwnMaterials();
        else
            glDisable(GL_LIGHTING);
        break;
    default:  // own constant shading, fixed lighting, texture and any other value
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glDisable(GL_LIGHTING);
        break;
    }
}

void endModelState()
{
    glDisable(GL_NORMALIZE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_DEPTH_TEST);
}

void beginSurfaceState(const FrameInputs& in)
{
    // The polygon mode the strips set is put back as found, so no later drawing turns to
    // a mesh.
    glPushAttrib(GL_POLYGON_BIT);
    switch (in.renderMode) {
    case RenderMode::kOwnConstant:
    case RenderMode::kGLFlat:
    case RenderMode::kGLSmooth:
    case RenderMode::kFixedLighting:
    case RenderMode::kTexture:
        // Filled strips, their back faces as lines.
        glPolygonMode(GL_FRONT, GL_FILL);
        glPolygonMode(GL_BACK, GL_LINE);
        break;
    default:  // the wire frame draws its own line loops
        break;
    }
    setEnabled(GL_DEPTH_TEST, in.depthTested());
    if (in.renderMode != RenderMode::kTexture)
        glDisable(GL_TEXTURE_2D);

    if (in.glLighting()) {
        constexpr float kCyan[3] = {0.0f, 1.0f, 1.0f};
        useShadeModel(in.renderMode);
        glDisable(GL_COLOR_MATERIAL);
        setMaterialFromColor(kCyan, in.renderMode == RenderMode::kGLFlat ? 50.0f : 20.0f);
    } else if (in.renderMode == RenderMode::kFixedLighting) {
        // The fixed set-up lights the strips, their colour standing in for the material.
        glEnable(GL_COLOR_MATERIAL);
    } else {
        glDisable(GL_LIGHTING);
        return;
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // The grid is in pixels, drawn at one hundredth: its normals need rescaling.
    glEnable(GL_NORMALIZE);
}

void endSurfaceState()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_NORMALIZE);
    glDisable(GL_DEPTH_TEST);
    glPopAttrib();
}

void beginSphereState(const FrameInputs& in)
{
    // The bodies show their plain colours or their images in every mode, whatever lighting
    // a shading command left on. A filled sphere hides its far half by depth under every
    // culling choice; the wire frame takes the depth test only where the culling gives one.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    setEnabled(GL_DEPTH_TEST, in.renderMode != RenderMode::kWire || in.depthTested());
}

void endSphereState() { glPopAttrib(); }

void beginPlainState(const FrameInputs& in)
{
    usePlainColors();
    setEnabled(GL_DEPTH_TEST, in.depthTested());
}

void beginMarkerState(const FrameInputs& in) { setEnabled(GL_DEPTH_TEST, in.depthTested()); }

void markerDrawState()
{
    usePlainColors();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void endFrame() { glDisable(GL_DEPTH_TEST); }

void begin2DViewState()
{
    usePlainColors();
    glDisable(GL_DEPTH_TEST);
}

void resetEnableState()
{
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

void cullingEnableState(int cullMode)
{
    if (cullMode == CullMode::kGLBackFaceDepth) {
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
    }
}

void shadingEnableState(int renderMode, const Light& light)
{
    switch (renderMode) {
    case RenderMode::kWire:
    case RenderMode::kOwnConstant:
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        glDisable(GL_TEXTURE_2D);
        break;
    case RenderMode::kGLFlat:
    case RenderMode::kGLSmooth:
        glDisable(GL_TEXTURE_2D);
        break;
    case RenderMode::kTexture:
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        break;
    case RenderMode::kFixedLighting:
        glDisable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glShadeModel(GL_SMOOTH);
        glEnable(GL_LIGHTING);
        glEnable(GL_NORMALIZE);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_LIGHT0);
        setUpFixedLighting(light);
        break;
    default:
        break;
    }
}
