// GLU's camera matrices and quadric sphere, and GLUT's spheres, built from the subset's own
// entry points with the same arithmetic, in the same precision and order, as GLU and freeglut,
// so that every vertex and matrix comes out the same to the bit.

#include <cmath>
#include <vector>

#include "GL/glu.h"

namespace kgl {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Divides by the length, where the lighting code multiplies by a reciprocal. The two can round
// differently, so they are not interchangeable. A zero vector is left as it is.
void normalizeF(float v[3])
{
    const float r = static_cast<float>(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
    if (r == 0.0f)
        return;
    v[0] /= r;
    v[1] /= r;
    v[2] /= r;
}

// out is written while a and b are still being read, so it must not be either of them.
void crossF(const float a[3], const float b[3], float out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}
}  // namespace

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    // fovy is the full vertical angle in degrees: 90 gives a half angle of pi / 4 and a cotangent
    // of about 1.
    const double radians = fovy / 2 * kPi / 180;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    // Each of these would lead to a division by zero, so the current matrix is left untouched.
    if (deltaZ == 0 || sine == 0 || aspect == 0)
        return;
    const double cotangent = std::cos(radians) / sine;
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    m[0] = cotangent / aspect;
    m[5] = cotangent;
    m[10] = -(zFar + zNear) / deltaZ;
    // Copies -z into w, and the zero in m[15] removes the constant, so the later division by w
    // shrinks distant things. With zNear 1 and zFar 3, m[10] is -2 and m[14] is -3: z = -1 gives
    // -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
    m[11] = -1;
    m[14] = -2 * zNear * zFar / deltaZ;
    m[15] = 0;
    // GLU hands over doubles, which GL keeps as floats.
    float f[16];
    for (int i = 0; i < 16; ++i)
        f[i] = static_cast<float>(m[i]);
    glMultMatrixf(f);
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
               GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ)
{
    // The differences are taken in double and only then narrowed, which keeps small offsets
    // between large coordinates.
    float forward[3] = {static_cast<float>(centerX - eyeX), static_cast<float>(centerY - eyeY),
                        static_cast<float>(centerZ - eyeZ)};
    float up[3] = {static_cast<float>(upX), static_cast<float>(upY), static_cast<float>(upZ)};
    normalizeF(forward);
    float side[3];
    crossF(forward, up, side);
    normalizeF(side);
    // The given up need not be perpendicular to the view, so it is rebuilt from side and forward;
    // both are unit length and perpendicular, so it needs no scaling. An up along the view
    // direction leaves side zero and the matrix flat.
    crossF(side, forward, up);

    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    m[0] = side[0];
    m[4] = side[1];
    m[8] = side[2];
    m[1] = up[0];
    m[5] = up[1];
    m[9] = up[2];
    // The camera looks down its own -z axis, hence the negated forward as the third row.
    m[2] = -forward[0];
    m[6] = -forward[1];
    m[10] = -forward[2];
    glMultMatrixf(m);
    // Comes after the rotation because matrices multiply on the right: a vertex is first moved
    // relative to the eye, then rotated.
    glTranslatef(static_cast<float>(-eyeX), static_cast<float>(-eyeY), static_cast<float>(-eyeZ));
}

void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top)
{
    glOrtho(left, right, bottom, top, -1.0, 1.0);
}

GLUquadric* gluNewQuadric() { return new GLUquadric(); }

void gluDeleteQuadric(GLUquadric* quadric) { delete quadric; }

void gluQuadricNormals(GLUquadric* quadric, GLenum normals)
{
    // Any other value is ignored and the previous setting stays.
    if (normals == GLU_SMOOTH || normals == GLU_NONE)
        quadric->normals = normals;
}

// This also changes which primitives gluSphere sends: with texture coordinates, quad strips run
// right to the poles in place of the fans.
void gluQuadricTexture(GLUquadric* quadric, GLboolean textureCoords)
{
    quadric->textureCoords = textureCoords;
}

void gluQuadricDrawStyle(GLUquadric* quadric, GLenum drawStyle)
{
    if (drawStyle == GLU_FILL)
        quadric->drawStyle = drawStyle;
}

void gluSphere(GLUquadric* quadric, GLdouble radius, GLint slices, GLint stacks)
{
    constexpr int kCacheSize = 240;
    // The tables are indexed up to and including slices and stacks, so the largest count that fits
    // is 239.
    if (slices >= kCacheSize)
        slices = kCacheSize - 1;
    if (stacks >= kCacheSize)
        stacks = kCacheSize - 1;
    if (slices < 2 || stacks < 1 || radius < 0.0)
        return;
    const bool smooth = quadric->normals == GLU_SMOOTH;
    const bool textured = quadric->textureCoords != GL_FALSE;

    // Around the axis (a) and from pole to pole (b); 1: the positions, 2: the normals.
    // Zeroed: the south cap reads one entry per stack from the slices' table, as GLU does.
    float sin1a[kCacheSize] = {}, cos1a[kCacheSize] = {}, sin1b[kCacheSize] = {}, cos1b[kCacheSize] = {};
    float sin2b[kCacheSize] = {}, cos2b[kCacheSize] = {};
    for (int i = 0; i < slices; ++i) {
        // Narrowed before the sine and cosine, which therefore use the float overloads; keeping
        // the angle in double would change the last bits.
        const float angle = static_cast<float>(2 * kPi * i / slices);
        sin1a[i] = static_cast<float>(std::sin(angle));
        cos1a[i] = static_cast<float>(std::cos(angle));
    }
    for (int j = 0; j <= stacks; ++j) {
        const float angle = static_cast<float>(kPi * j / stacks);
        sin2b[j] = static_cast<float>(std::sin(angle));
        cos2b[j] = static_cast<float>(std::cos(angle));
        sin1b[j] = static_cast<float>(radius * std::sin(angle));
        cos1b[j] = static_cast<float>(radius * std::cos(angle));
    }
    // The poles come to a point.
    sin1b[0] = 0;
    // Pi rounded to float has a sine that is not quite zero, which would leave a tiny ring at the
    // south pole.
    sin1b[stacks] = 0;
    // The closing entry is copied, not computed, so the seam's two edges coincide exactly.
    sin1a[slices] = sin1a[0];
    cos1a[slices] = cos1a[0];
    const float* sin2a = sin1a;
    const float* cos2a = cos1a;

    int start = 0;
    int finish = stacks;
    if (!textured) {
        // Without texture coordinates the caps are fans round the poles.
        start = 1;
        // The fans cover the first and last stacks, so the strips take only those between; with
        // one or two stacks the loop below does not run.
        finish = stacks - 1;
        float s2 = sin1b[1];
        float zHigh = cos1b[1];
        float s3 = sin2b[1];
        float c3 = cos2b[1];
        // Sent ahead of the apex, which takes the current normal: (0, 0, 1) here.
        if (smooth)
            glNormal3f(sin2a[0] * sin2b[0], cos2a[0] * sin2b[0], cos2b[0]);
        glBegin(GL_TRIANGLE_FAN);
        glVertex3f(0.0f, 0.0f, static_cast<float>(radius));
        // Counts down here and up for the south cap, so that both fans wind counter-clockwise seen
        // from outside.
        for (int i = slices; i >= 0; --i) {
            if (smooth)
                glNormal3f(sin2a[i] * s3, cos2a[i] * s3, c3);
            glVertex3f(s2 * sin1a[i], s2 * cos1a[i], zHigh);
        }
        glEnd();

        s2 = sin1b[stacks - 1];
        zHigh = cos1b[stacks - 1];
        s3 = sin2b[stacks - 1];
        c3 = cos2b[stacks - 1];
        // Whichever entry is read from the slices' table, sin2b[stacks] is nearly zero, so the
        // normal is practically (0, 0, -1).
        if (smooth)
            glNormal3f(sin2a[stacks] * sin2b[stacks], cos2a[stacks] * sin2b[stacks], cos2b[stacks]);
        glBegin(GL_TRIANGLE_FAN);
        glVertex3f(0.0f, 0.0f, static_cast<float>(-radius));
        for (int i = 0; i <= slices; ++i) {
            if (smooth)
                glNormal3f(sin2a[i] * s3, cos2a[i] * s3, c3);
            glVertex3f(s2 * sin1a[i], s2 * cos1a[i], zHigh);
        }
        glEnd();
    }
    for (int j = start; j < finish; ++j) {
        // Row j is the one nearer the north pole, so zLow is the larger z: with radius 1, 4 stacks
        // and j = 1 it is about 0.707, and zHigh about 0.
        const float zLow = cos1b[j];
        const float zHigh = cos1b[j + 1];
        const float s1 = sin1b[j];
        const float s2 = sin1b[j + 1];
        const float s3 = sin2b[j + 1], c3 = cos2b[j + 1];
        const float s4 = sin2b[j], c4 = cos2b[j];
        glBegin(GL_QUAD_STRIP);
        // The extra pair at i = slices repeats the first pair's position but has s = 0 instead of
        // 1, so the texture does not run backwards across the last quad.
        for (int i = 0; i <= slices; ++i) {
            if (smooth)
                glNormal3f(sin2a[i] * s3, cos2a[i] * s3, c3);
            if (textured)
                glTexCoord2f(1 - static_cast<float>(i) / static_cast<float>(slices),
                             1 - static_cast<float>(j + 1) / static_cast<float>(stacks));
            glVertex3f(s2 * sin1a[i], s2 * cos1a[i], zHigh);
            if (smooth)
                glNormal3f(sin2a[i] * s4, cos2a[i] * s4, c4);
            if (textured)
                glTexCoord2f(1 - static_cast<float>(i) / static_cast<float>(slices),
                             1 - static_cast<float>(j) / static_cast<float>(stacks));
            glVertex3f(s1 * sin1a[i], s1 * cos1a[i], zLow);
        }
        glEnd();
    }
}

namespace {
// freeglut's table of n + 1 samples round a circle (a half circle), n < 0 running backwards.
void circleTable(std::vector<float>& sint, std::vector<float>& cost, int n, bool halfCircle)
{
    const int size = std::abs(n);
    // A negative n makes the angle negative: n = -4 steps by -pi / 2. The substitute 1 avoids
    // dividing by zero.
    const float angle =
        static_cast<float>(halfCircle ? 1 : 2) * static_cast<float>(kPi) / static_cast<float>(n == 0 ? 1 : n);
    sint.assign(static_cast<size_t>(size) + 1, 0.0f);
    cost.assign(static_cast<size_t>(size) + 1, 0.0f);
    sint[0] = 0.0f;
    cost[0] = 1.0f;
    for (int i = 1; i < size; ++i) {
        // The product is rounded to float first, but its sine is taken in double, unlike in
        // gluSphere.
        sint[static_cast<size_t>(i)] =
            static_cast<float>(std::sin(static_cast<double>(angle * static_cast<float>(i))));
        cost[static_cast<size_t>(i)] =
            static_cast<float>(std::cos(static_cast<double>(angle * static_cast<float>(i))));
    }
    // The last sample is set exactly, so a half circle ends on the pole and a full one on its
    // start.
    if (halfCircle) {
        sint[static_cast<size_t>(size)] = 0.0f;
        cost[static_cast<size_t>(size)] = -1.0f;
    } else {
        sint[static_cast<size_t>(size)] = sint[0];
        cost[static_cast<size_t>(size)] = cost[0];
    }
}

// The sphere's vertices and normals: the top, each stack's ring, the bottom.
struct SphereMesh {
    // Three floats a vertex, in step with normals: vertex k starts at 3 * k in both. A count of 0
    // means nothing to draw.
    std::vector<float> vertices;
    std::vector<float> normals;
    int count = 0;
};

// The most vertices a sphere has: freeglut's indices wrap past them. A larger sphere, like
// one of no (or negative) slices or fewer than two stacks, is drawn as nothing.
constexpr long long kMaxSphereVertices = 65535;

SphereMesh sphereMesh(float radius, int slices, int stacks)
{
    SphereMesh s;
    // Multiplied as long long so that huge arguments cannot overflow before the comparison; past
    // it, the count fits an int.
    if (slices <= 0 || stacks < 2 || static_cast<long long>(slices) * (stacks - 1) + 2 > kMaxSphereVertices)
        return s;
    s.count = slices * (stacks - 1) + 2;
    std::vector<float> sint1, cost1, sint2, cost2;
    // The negative count runs the rings clockwise seen from above, which makes the solid sphere's
    // strips wind counter-clockwise from outside.
    circleTable(sint1, cost1, -slices, false);
    circleTable(sint2, cost2, stacks, true);
    const auto add = [&s](float x, float y, float z, float nx, float ny, float nz) {
        s.vertices.insert(s.vertices.end(), {x, y, z});
        s.normals.insert(s.normals.end(), {nx, ny, nz});
    };
    add(0.0f, 0.0f, radius, 0.0f, 0.0f, 1.0f);
    // Ring i starts at index 1 + (i - 1) * slices. With 4 slices and 3 stacks the top is 0, the
    // rings start at 1 and 5, and the bottom is 9; the index lists below rely on this.
    for (int i = 1; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            const float x = cost1[static_cast<size_t>(j)] * sint2[static_cast<size_t>(i)];
            const float y = sint1[static_cast<size_t>(j)] * sint2[static_cast<size_t>(i)];
            const float z = cost2[static_cast<size_t>(i)];
            add(x * radius, y * radius, z * radius, x, y, z);
        }
    add(0.0f, 0.0f, -radius, 0.0f, 0.0f, -1.0f);
    return s;
}

void sendIndexed(const SphereMesh& s, GLenum mode, const std::vector<int>& indices)
{
    glBegin(mode);
    for (const int k : indices) {
        // The normal goes first because a vertex takes the normal current when it is sent.
        glNormal3fv(&s.normals[static_cast<size_t>(k) * 3]);
        glVertex3fv(&s.vertices[static_cast<size_t>(k) * 3]);
    }
    glEnd();
}
}  // namespace

void glutSolidSphere(GLdouble radius, GLint slices, GLint stacks)
{
    const SphereMesh s = sphereMesh(static_cast<float>(radius), slices, stacks);
    if (s.count == 0)
        return;
    // One triangle strip per stack, each closed by repeating its first pair.
    std::vector<int> strip;
    // The top returns as every second index, so every other triangle has no area: 3 slices give 1
    // 0 2 0 3 0 1 0, with three real triangles.
    for (int j = 0; j < slices; ++j)
        strip.insert(strip.end(), {j + 1, 0});
    strip.insert(strip.end(), {1, 0});
    sendIndexed(s, GL_TRIANGLE_STRIP, strip);
    // The bands between neighbouring rings, none with two stacks. With 4 slices the first is 5 1 6
    // 2 7 3 8 4 5 1, lower ring first.
    for (int i = 0; i < stacks - 2; ++i) {
        const int offset = 1 + i * slices;
        strip.clear();
        for (int j = 0; j < slices; ++j)
            strip.insert(strip.end(), {offset + j + slices, offset + j});
        strip.insert(strip.end(), {offset + slices, offset});
        sendIndexed(s, GL_TRIANGLE_STRIP, strip);
    }
    const int offset = 1 + (stacks - 2) * slices;
    strip.clear();
    for (int j = 0; j < slices; ++j)
        strip.insert(strip.end(), {s.count - 1, offset + j});
    strip.insert(strip.end(), {s.count - 1, offset});
    sendIndexed(s, GL_TRIANGLE_STRIP, strip);
}

void glutWireSphere(GLdouble radius, GLint slices, GLint stacks)
{
    const SphereMesh s = sphereMesh(static_cast<float>(radius), slices, stacks);
    if (s.count == 0)
        return;
    // Each slice from pole to pole, then each stack's ring.
    std::vector<int> line;
    // Picks the same position in every ring: with 4 slices and 3 stacks, i = 1 gives 0, 2, 6, 9.
    for (int i = 0; i < slices; ++i) {
        line.assign(1, 0);
        for (int j = 0; j < stacks - 1; ++j)
            line.push_back(1 + i + j * slices);
        line.push_back(s.count - 1);
        sendIndexed(s, GL_LINE_STRIP, line);
    }
    for (int i = 0; i < stacks - 1; ++i) {
        line.clear();
        for (int j = 0; j < slices; ++j)
            line.push_back(1 + i * slices + j);
        // A line loop closes itself, so the first index is not repeated as it is in the strips.
        sendIndexed(s, GL_LINE_LOOP, line);
    }
}

}  // namespace kgl
