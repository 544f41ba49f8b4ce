/*
 * Shades, culls and draws the faces of a model whose geometry comes from faceData. Two tests work
 * in world coordinates on the processor: whether a face looks towards the eye, and how brightly
 * the light falls on a point. Drawing sends model coordinates to the renderer and leaves the
 * transformation to its matrix stack. drawFaces is the full path, from style and matrix through
 * the back-face test to sendFace. The tests and the shading take either live Camera and Light
 * objects or the values in FrameInputs, and both routes end in the same calculation.
 */
#include "Polyhedron.h"

#include <cmath>

#include "Camera.h"
#include "FrameInputs.h"
#include "Light.h"
#include "Renderer.h"

Polyhedron::~Polyhedron() = default;

namespace {
// A model point through an affine matrix, sums formed left to right.
Point applyPoint(const Matrix& m, Point c)
{
    // The matrix is stored row by row, with the translation in elements 3, 7 and 11. The bottom
    // row is not read, so there is no division by w.
    const float* a = m.mat;
    return Point(a[0] * c.x + a[1] * c.y + a[2] * c.z + a[3], a[4] * c.x + a[5] * c.y + a[6] * c.z + a[7],
                 a[8] * c.x + a[9] * c.y + a[10] * c.z + a[11]);
}

// A direction through the upper-left 3 x 3 part only.
Point applyDirection(const Matrix& m, const float* n)
{
    // Leaving out elements 3, 7 and 11 keeps a direction unchanged when the object is moved.
    const float* a = m.mat;
    return Point(a[0] * n[0] + a[1] * n[1] + a[2] * n[2], a[4] * n[0] + a[5] * n[1] + a[6] * n[2],
                 a[8] * n[0] + a[9] * n[1] + a[10] * n[2]);
}
}  // namespace

// The mean of the face's corners. n must be above 0, since 0 / 0 would give NaN coordinates.
Point Polyhedron::faceCentre(const float (*vertex)[3], const int* corners, int n)
{
    float sx = 0.0f, sy = 0.0f, sz = 0.0f;
    for (int k = 0; k < n; ++k) {
        const float* v = vertex[corners[k]];
        sx += v[0];
        sy += v[1];
        sz += v[2];
    }
    const float count = static_cast<float>(n);
    return Point(sx / count, sy / count, sz / count);
}

// Works on a copy, so mc itself keeps its value; with a null pmc the result is mc alone.
Matrix Polyhedron::worldMatrix() const
{
    Matrix m = mc;
    if (pmc != nullptr)
        m.matrixPreMultiply(pmc);
    return m;
}

// The light's position is the translation column of its matrix.
Polyhedron::LightFacts Polyhedron::lightFacts(const Light& light)
{
    const Matrix m = light.getMC();
    return LightFacts{light.on, {m.mat[3], m.mat[7], m.mat[11]}, light.intensity, light.reflectance};
}

Polyhedron::LightFacts Polyhedron::lightFacts(const FrameInputs& in)
{
    return LightFacts{in.lightOn,
                      {in.lightPosition[0], in.lightPosition[1], in.lightPosition[2]},
                      in.lightIntensity,
                      in.lightReflectance};
}

// Takes the sign of the dot product of the normal and the direction to the eye. With an identity
// matrix, centre (0,0,1) and normal (0,0,1), an eye at (0,0,5) gives d = 4 and the face is seen;
// an eye at (3,0,1) gives 0 and it is not.
bool Polyhedron::facesEye(Point centre, const float* normal, const float* eye) const
{
    const Matrix m = worldMatrix();
    const Point p = applyPoint(m, centre);
    const Point v(eye[0] - p.x, eye[1] - p.y, eye[2] - p.z);
    // Not normalised and no inverse transpose: only the sign matters here.
    const Point n = applyDirection(m, normal);
    const float d = v.x * n.x + v.y * n.y + v.z * n.z;
    // d = 0 (eye in the face's plane) and NaN both count as not facing.
    return d > 0.0f;
}

bool Polyhedron::faceFacesEye(int i, const float* eye) const
{
    const FaceData f = faceData(i);
    return facesEye(faceCentre(f.vertex, f.corners, f.n), f.normal, eye);
}

// Multiplies intensity, reflectance and the cosine of the angle between normal and light. With
// 0.8, 0.5 and a cosine of 0.5 the shade is 0.2.
float Polyhedron::diffuseShade(Point p, const float* normal, const LightFacts& light) const
{
    // The own shading's one test of the light switch: off, colours stay pure.
    if (!light.on)
        return 1.0f;
    // At its place in the world, as the back-face test and OpenGL's lighting see it.
    const Matrix wm = worldMatrix();
    const Point w = applyPoint(wm, p);
    Point l(light.position[0] - w.x, light.position[1] - w.y, light.position[2] - w.z);
    const float llen = std::sqrt((l.x * l.x + l.y * l.y) + l.z * l.z);
    // A light exactly at the point has no direction; l then stays zero, d becomes 0 and the dim
    // value below is returned instead of NaN.
    if (llen > 0.0f)
        l.set(l.x / llen, l.y / llen, l.z / llen);
    Point m = applyDirection(wm, normal);
    const float mlen = std::sqrt((m.x * m.x + m.y * m.y) + m.z * m.z);
    if (mlen > 0.0f)
        m.set(m.x / mlen, m.y / mlen, m.z / mlen);
    const float d = (m.x * l.x + m.y * l.y) + m.z * l.z;
    // A face turned away from the light (or a degenerate one) keeps a dim 0.1.
    if (d > 0.0f)
        return (light.intensity * light.reflectance) * d;
    return 0.1f;
}

float Polyhedron::faceShade(int i, const LightFacts& light) const
{
    const FaceData f = faceData(i);
    return diffuseShade(faceCentre(f.vertex, f.corners, f.n), f.normal, light);
}

bool Polyhedron::isFrontface(int i, const Camera& camera) const
{
    float eye[3];
    camera.getEyePoint(eye);
    return faceFacesEye(i, eye);
}

float Polyhedron::getFaceShade(int i, const Light& light) const { return faceShade(i, lightFacts(light)); }

// k is an index into the model's corner table, not a place within face 0.
float Polyhedron::getVertexShade(int k, const Light& light) const
{
    // Every face carries the model's one corner table.
    const FaceData f = faceData(0);
    return diffuseShade(Point(f.vertex[k][0], f.vertex[k][1], f.vertex[k][2]), f.vertexNormal[k],
                        lightFacts(light));
}

void Polyhedron::sendFace(int i, const DrawStyle& style, const FrameInputs& in) const
{
    using ColorFrom = DrawStyle::ColorFrom;
    using Normals = DrawStyle::Normals;
    const FaceData f = faceData(i);

    // Outline drawing overrides the face's own kind, so triangles and polygons alike become line
    // loops.
    PrimitiveKind kind = f.triangle ? PrimitiveKind::kTriangles : PrimitiveKind::kPolygon;
    if (style.polygon == DrawStyle::Polygon::kLines)
        kind = PrimitiveKind::kLineLoop;

    PrimitiveParts parts;
    constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};
    // Declared outside the switch because parts.color still refers to it when the primitive is
    // sent.
    float shaded[3];
    switch (style.colorFrom) {
    case ColorFrom::kOutline:
        parts.color = f.lineColor;
        break;
    case ColorFrom::kOwnShaded: {
        // Only the program's own constant shading darkens the face colour by the light.
        const float shade = faceShade(i, lightFacts(in));
        for (int c = 0; c < 3; ++c)
            shaded[c] = f.color[c] * shade;
        parts.color = shaded;
        break;
    }
    case ColorFrom::kCorners:
        // No single colour is set here; the colours copied into each vertex below are used.
        parts.cornerColors = true;
        break;
    case ColorFrom::kWhite:
        parts.color = kWhite;
        break;
    case ColorFrom::kOwn:
        parts.color = f.color;
        break;
    }
    parts.normals = style.normals != Normals::kNone;
    parts.texCoords = style.texturing == DrawStyle::Texturing::kFaceImage;
    if (parts.texCoords)
        parts.image = f.image;

    // Room for four corners, so a face's n must not exceed 4.
    Vertex corners[4];
    for (int k = 0; k < f.n; ++k) {
        const int c = f.corners[k];
        Vertex& v = corners[k];
        for (int j = 0; j < 3; ++j) {
            v.position[j] = f.vertex[c][j];
            v.color[j] = f.vertexColor[c][j];
            v.normal[j] = (style.normals == Normals::kCorner) ? f.vertexNormal[c][j] : f.normal[j];
        }
        // Texture coordinates go by the place k in the face, unlike position, colour and normal,
        // which go by the corner index c: a corner shared by several faces can have a different
        // image position in each.
        v.texCoord[0] = f.texCoord[k][0];
        v.texCoord[1] = f.texCoord[k][1];
    }
    renderer().primitive(kind, corners, f.n, parts);
}

// Sends the face alone, without a style scope, matrix or back-face test; whoever calls it has to
// have set those up.
void Polyhedron::drawFace(int i, const FrameInputs& in) const
{
    sendFace(i, styleFor(DrawKind::kModel, in), in);
}

void Polyhedron::drawFace(int i) const { drawFace(i, currentFrameInputs()); }

void Polyhedron::drawFaces(int faceCount, const FrameInputs& in) const
{
    Renderer& r = renderer();
    // The style is worked out once and holds for all the faces; its scope lasts until the function
    // returns, after the matrix is popped.
    const DrawStyle style = styleFor(DrawKind::kModel, in);
    const StyleScope scope(r, style);
    r.pushMatrix();
    // Has to come after the push, so that the pop removes both the object's matrix and the scale
    // and the next object starts from the old one.
    ctmMultiply();
    r.scale(s);
    for (int i = 0; i < faceCount; ++i)
        if (!style.ownBackFaceTest || faceFacesEye(i, in.eye))
            sendFace(i, style, in);
    r.popMatrix();
}
