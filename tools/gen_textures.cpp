// Writes the six texture images the viewer loads at start-up, with the viewer's
// own BMP writer. Every picture is procedural and deterministic: the noise comes
// from a fixed integer hash, so the same program always writes the same bytes.
// Pictures are drawn with y going up: row 0 of a pixmap is the bottom row.
// The three sphere maps span longitude 0..360 degrees in s and latitude from the
// south pole (row 0) to the north pole in t, and are sampled on the sphere
// itself so that they close up seamlessly at s = 0 and at both poles.
//
// Usage: gen_textures [directory]   (default "texture")

#include "Matrix.h"
#include "RGBpixmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The program's π in the single precision the pictures are drawn in.
constexpr float kPiF = static_cast<float>(kPi);

// ---------------------------------------------------------------- colours

struct Col {
    float r, g, b;
};

Col operator+(Col a, Col b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Col operator*(Col a, float k) { return {a.r * k, a.g * k, a.b * k}; }
Col mix(Col a, Col b, float t) { return a * (1.0f - t) + b * t; }

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
float smoothstep(float e0, float e1, float x)
{
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// A colour ramp: stops at increasing positions, linear between them.
struct Stop {
    float at;
    Col col;
};

template <std::size_t N>
Col ramp(const Stop (&stops)[N], float x)
{
    if (x <= stops[0].at)
        return stops[0].col;
    for (std::size_t i = 1; i < N; ++i)
        if (x <= stops[i].at)
            return mix(stops[i - 1].col, stops[i].col,
                       (x - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
    return stops[N - 1].col;
}

// ---------------------------------------------------------------- noise

std::uint32_t mixBits(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

std::uint32_t hash3(int x, int y, int z, std::uint32_t salt)
{
    std::uint32_t h = mixBits(salt ^ 0x9e3779b9U);
    h = mixBits(h ^ static_cast<std::uint32_t>(x) * 0x8da6b343U);
    h = mixBits(h ^ static_cast<std::uint32_t>(y) * 0xd8163841U);
    h = mixBits(h ^ static_cast<std::uint32_t>(z) * 0xcb1ab31fU);
    return h;
}

// A hash as a number in [0, 1).
float unit(std::uint32_t h) { return static_cast<float>(h >> 8) * (1.0f / 16777216.0f); }
float unit(int x, int y, int z, std::uint32_t salt) { return unit(hash3(x, y, z, salt)); }

struct Vec3 {
    float x, y, z;
};

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 normalize(Vec3 a) { return a * (1.0f / std::sqrt(dot(a, a))); }

float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Value noise in [0, 1] on the integer lattice, smoothly interpolated.
float noise(Vec3 p, std::uint32_t salt)
{
    const float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    const float u = fade(p.x - fx), v = fade(p.y - fy), w = fade(p.z - fz);
    auto at = [&](int dx, int dy, int dz) { return unit(ix + dx, iy + dy, iz + dz, salt); };
    const float x00 = lerp(at(0, 0, 0), at(1, 0, 0), u), x10 = lerp(at(0, 1, 0), at(1, 1, 0), u);
    const float x01 = lerp(at(0, 0, 1), at(1, 0, 1), u), x11 = lerp(at(0, 1, 1), at(1, 1, 1), u);
    return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w);
}

float noise2(float x, float y, std::uint32_t salt) { return noise({x, y, 0.5f}, salt); }

// Fractal sum of octaves, normalised back to [0, 1].
float fbm(Vec3 p, int octaves, std::uint32_t salt)
{
    float sum = 0.0f, amp = 1.0f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * noise(p, salt + static_cast<std::uint32_t>(i) * 101u);
        total += amp;
        amp *= 0.5f;
        p = p * 2.03f;
    }
    return sum / total;
}

// Sum of folded octaves: sharp creases where the noise crosses its middle.
float turbulence(Vec3 p, int octaves, std::uint32_t salt)
{
    float sum = 0.0f, amp = 1.0f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * std::fabs(2.0f * noise(p, salt + static_cast<std::uint32_t>(i) * 131u) - 1.0f);
        total += amp;
        amp *= 0.5f;
        p = p * 2.07f;
    }
    return sum / total;
}

// Distances to the nearest and second nearest of one jittered point per cell.
void cells(Vec3 p, std::uint32_t salt, float& f1, float& f2)
{
    const int ix = static_cast<int>(std::floor(p.x)), iy = static_cast<int>(std::floor(p.y)),
              iz = static_cast<int>(std::floor(p.z));
    f1 = f2 = 1e9f;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int cx = ix + dx, cy = iy + dy, cz = iz + dz;
                const Vec3 q{static_cast<float>(cx) + unit(cx, cy, cz, salt),
                             static_cast<float>(cy) + unit(cx, cy, cz, salt + 1u),
                             static_cast<float>(cz) + unit(cx, cy, cz, salt + 2u)};
                const Vec3 d = q - p;
                const float dist = std::sqrt(dot(d, d));
                if (dist < f1) {
                    f2 = f1;
                    f1 = dist;
                } else if (dist < f2) {
                    f2 = dist;
                }
            }
}

// The point of the unit sphere at texture coordinates (s, t): s runs once round
// the equator, t from the south pole (t = 0) to the north pole (t = 1).
Vec3 onSphere(float s, float t)
{
    const float lon = 2.0f * kPiF * s, lat = kPiF * (t - 0.5f);
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

// A point spread evenly over the unit sphere, picked by two hashes.
Vec3 randomOnSphere(std::uint32_t salt, int i)
{
    const float z = 2.0f * unit(i, 1, 0, salt) - 1.0f;
    const float phi = 2.0f * kPiF * unit(i, 2, 0, salt);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// ---------------------------------------------------------------- shapes
// Signed distances in picture units: negative inside, positive outside.

struct Vec2 {
    float x, y;
};

Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float length(Vec2 a) { return std::sqrt(dot(a, a)); }

float circle(Vec2 p, Vec2 c, float r) { return length(p - c) - r; }

// Close to the true distance near the outline, which is all the painting needs.
float ellipse(Vec2 p, Vec2 c, float rx, float ry)
{
    const Vec2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
    return (length(q) - 1.0f) * std::min(rx, ry);
}

// A stroke of half-width w along the segment from a to b.
float segment(Vec2 p, Vec2 a, Vec2 b, float w)
{
    const Vec2 ab = b - a, ap = p - a;
    const float h = clamp01(dot(ap, ab) / dot(ab, ab));
    return length(ap - ab * h) - w;
}

float box(Vec2 p, Vec2 lo, Vec2 hi)
{
    const Vec2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    const float dx = std::fabs(p.x - c.x) - half.x, dy = std::fabs(p.y - c.y) - half.y;
    const float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0f);
}

// Any simple polygon: distance to the nearest edge, sign from the even-odd rule.
template <std::size_t N>
float polygon(Vec2 p, const Vec2 (&v)[N])
{
    float d = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = N - 1; i < N; j = i++) {
        d = std::min(d, segment(p, v[j], v[i], 0.0f));
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// Paints a filled shape with a darker rim of width rim just inside its outline.
void paint(Col& c, float d, Col fill, float rim = 0.0f, Col line = {0.12f, 0.07f, 0.05f})
{
    if (d < 0.0f)
        c = d > -rim ? line : fill;
}

// ---------------------------------------------------------------- output

void allocate(RGBpixmap& pm, int width, int height)
{
    delete[] pm.pixel;
    pm.pixel = new mRGB[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)];
    pm.nCols = width;
    pm.nRows = height;
}

unsigned char toByte(float v) { return static_cast<unsigned char>(clamp01(v) * 255.0f + 0.5f); }

void put(RGBpixmap& pm, int row, int col, Col c)
{
    pm.pixel[row * pm.nCols + col] = mRGB(toByte(c.r), toByte(c.g), toByte(c.b));
}

// Renders a picture given as a colour at each point (x, y) of the unit square,
// y going up, averaging ss x ss samples per pixel to smooth the outlines.
template <typename F>
void render(RGBpixmap& pm, int width, int height, int ss, F shade)
{
    allocate(pm, width, height);
    const float inv = 1.0f / static_cast<float>(ss * ss);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            Col sum{0.0f, 0.0f, 0.0f};
            for (int j = 0; j < ss; ++j)
                for (int i = 0; i < ss; ++i) {
                    const float x = (static_cast<float>(col) + (static_cast<float>(i) + 0.5f) / ss) / width;
                    const float y = (static_cast<float>(row) + (static_cast<float>(j) + 0.5f) / ss) / height;
                    sum = sum + shade(Vec2{x, y});
                }
            put(pm, row, col, sum * inv);
        }
}

// Calls f(row, col, s, t, p) for every texel of a width x height sphere map: (s, t) is the
// texel's centre in the map, p the point of the unit sphere it shows.
template <typename F>
void forEachSphereTexel(int width, int height, F f)
{
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const float s = (static_cast<float>(col) + 0.5f) / width;
            const float t = (static_cast<float>(row) + 0.5f) / height;
            f(row, col, s, t, onSphere(s, t));
        }
}

// Renders a sphere map from the colour at each point of the unit sphere.
template <typename F>
void renderSphere(RGBpixmap& pm, int width, int height, F shade)
{
    allocate(pm, width, height);
    forEachSphereTexel(width, height, [&](int row, int col, float s, float t, const Vec3& p) {
        put(pm, row, col, shade(p, s, t));
    });
}

// A height field over a sphere map, with the slope towards a light that comes
// from the west and a little from the north, so that relief reads as relief.
struct Relief {
    int width, height;
    std::vector<float> h;

    float at(int row, int col) const
    {
        row = std::min(height - 1, std::max(0, row));
        col = (col + width) % width;
        return h[static_cast<std::size_t>(row) * width + col];
    }

    // Brightness factor around 1: above 1 on slopes facing the light.
    float light(int row, int col, float strength) const
    {
        const float lat = kPiF * ((static_cast<float>(row) + 0.5f) / height - 0.5f);
        const float stepLon = 2.0f * kPiF / width * std::max(0.15f, std::cos(lat));
        const float stepLat = kPiF / height;
        const float dEast = (at(row, col + 1) - at(row, col - 1)) / (2.0f * stepLon);
        const float dNorth = (at(row + 1, col) - at(row - 1, col)) / (2.0f * stepLat);
        const Vec3 n = normalize({-dEast * strength, -dNorth * strength, 1.0f});
        const Vec3 sun = normalize({-0.7f, 0.35f, 0.6f});
        return dot(n, sun) / sun.z;
    }
};

// ---------------------------------------------------------------- mandrill

// A cheerful cartoon mandrill: golden mane, red nose ridge between blue ribbed
// cheeks, big eyes, a round clown nose and an open smile, on a sunburst.
void drawMandrill(RGBpixmap& pm)
{
    render(pm, 256, 256, 4, [](Vec2 p) {
        const Vec2 centre{0.5f, 0.5f};
        const Vec2 rel = p - centre;
        const float angle = std::atan2(rel.y, rel.x);
        const float radius = length(rel);

        // Sunburst behind the head.
        const bool ray = std::fmod(angle / (2.0f * kPiF) * 16.0f + 16.0f, 1.0f) < 0.5f;
        Col c = ray ? Col{0.24f, 0.74f, 0.86f} : Col{0.36f, 0.84f, 0.90f};
        c = mix(c, Col{0.55f, 0.35f, 0.80f}, smoothstep(0.3f, 0.8f, radius) * 0.6f);

        // Ears, then the mane with a ragged, furry edge and radial strands.
        const float ears = std::min(circle(p, {0.10f, 0.66f}, 0.11f), circle(p, {0.90f, 0.66f}, 0.11f));
        paint(c, ears, {0.93f, 0.55f, 0.18f}, 0.008f);
        const float innerEars = std::min(circle(p, {0.10f, 0.66f}, 0.06f), circle(p, {0.90f, 0.66f}, 0.06f));
        paint(c, innerEars, {0.98f, 0.62f, 0.62f});
        const float ragged =
            0.025f * noise2(angle * 7.0f, 0.3f, 11u) + 0.012f * noise2(angle * 23.0f, 0.6f, 12u);
        const float mane = radius - (0.42f + ragged);
        const float strands = noise2(angle * 45.0f, radius * 5.0f, 13u);
        const Col fur = mix(Col{0.80f, 0.40f, 0.08f}, Col{1.0f, 0.72f, 0.25f}, strands);
        paint(c, mane, fur, 0.008f);

        // Golden beard under the muzzle, hanging in ragged strands.
        const float beardEdge =
            0.035f * std::fabs(std::sin(p.x * 70.0f)) + 0.02f * noise2(p.x * 30.0f, 0.5f, 14u);
        const float beard = std::max(ellipse(p, {0.5f, 0.14f}, 0.2f, 0.13f), 0.02f + beardEdge - p.y);
        const Col gold =
            mix(Col{0.92f, 0.72f, 0.15f}, Col{1.0f, 0.93f, 0.50f}, noise2(p.x * 70.0f, p.y * 6.0f, 15u));
        paint(c, beard, gold, 0.007f);

        // Light face: a brow for each eye and a broad muzzle.
        const float face = std::min({circle(p, {0.37f, 0.60f}, 0.16f), circle(p, {0.63f, 0.60f}, 0.16f),
                                     ellipse(p, {0.5f, 0.33f}, 0.25f, 0.20f)});
        paint(c, face, {1.0f, 0.86f, 0.68f}, 0.007f);

        // Rosy cheeks.
        const float blush = std::min(circle(p, {0.24f, 0.40f}, 0.045f), circle(p, {0.76f, 0.40f}, 0.045f));
        if (blush < 0.0f)
            c = mix(c, Col{1.0f, 0.45f, 0.50f}, 0.7f);

        // Blue cheek pads with ribs that follow their curve.
        for (int side = -1; side <= 1; side += 2) {
            const Vec2 pc{0.5f + 0.1f * side, 0.45f};
            const float pad = ellipse(p, pc, 0.065f, 0.13f);
            const float rib =
                std::fmod(std::fabs(p.x - pc.x) * 60.0f + 10.0f * (p.y - pc.y) * (p.y - pc.y), 1.0f);
            const Col blue = rib < 0.35f ? Col{0.15f, 0.30f, 0.75f} : Col{0.35f, 0.60f, 1.0f};
            paint(c, pad, blue, 0.006f);
        }

        // Red ridge down the nose, ending in a round, shiny clown nose.
        paint(c, segment(p, {0.5f, 0.60f}, {0.5f, 0.36f}, 0.038f), {0.92f, 0.15f, 0.15f}, 0.006f);
        const float nose = circle(p, {0.5f, 0.35f}, 0.065f);
        paint(c, nose, {0.95f, 0.12f, 0.20f}, 0.007f);
        if (circle(p, {0.475f, 0.375f}, 0.018f) < 0.0f)
            c = mix(c, Col{1.0f, 1.0f, 1.0f}, 0.85f);
        const float nostrils = std::min(ellipse(p, {0.47f, 0.315f}, 0.012f, 0.008f),
                                        ellipse(p, {0.53f, 0.315f}, 0.012f, 0.008f));
        paint(c, nostrils, {0.35f, 0.02f, 0.05f});

        // Big friendly eyes looking slightly up and inwards, under purple brows.
        for (int side = -1; side <= 1; side += 2) {
            const Vec2 e{0.5f + 0.135f * side, 0.64f};
            const float brow =
                segment(p, {e.x - 0.06f, e.y + 0.10f}, {e.x + 0.06f, e.y + 0.11f - 0.02f * side}, 0.012f);
            paint(c, brow, {0.55f, 0.20f, 0.65f});
            paint(c, ellipse(p, e, 0.07f, 0.082f), {1.0f, 1.0f, 1.0f}, 0.007f);
            const Vec2 iris{e.x - 0.012f * side, e.y + 0.005f};
            paint(c, circle(p, iris, 0.043f), {0.30f, 0.65f, 0.20f}, 0.005f, {0.10f, 0.30f, 0.08f});
            paint(c, circle(p, iris, 0.022f), {0.05f, 0.05f, 0.08f});
            paint(c, circle(p, {iris.x + 0.014f, iris.y + 0.016f}, 0.010f), {1.0f, 1.0f, 1.0f});
        }

        // Open smile: a half disc with teeth along the top and a tongue below.
        const Vec2 m{0.5f, 0.245f};
        const float mouth = std::max(ellipse(p, m, 0.12f, 0.10f), p.y - m.y);
        if (mouth < 0.0f) {
            Col inside{0.45f, 0.04f, 0.08f};
            if (p.y > m.y - 0.025f)
                inside = {1.0f, 1.0f, 0.97f};
            if (circle(p, {0.5f, 0.14f}, 0.06f) < 0.0f)
                inside = {0.98f, 0.45f, 0.55f};
            c = mouth > -0.007f ? Col{0.30f, 0.03f, 0.05f} : inside;
        }
        // Dimples at the corners of the smile.
        const float dimples = std::min(segment(p, {0.37f, 0.255f}, {0.385f, 0.235f}, 0.005f),
                                       segment(p, {0.63f, 0.255f}, {0.615f, 0.235f}, 0.005f));
        paint(c, dimples, {0.30f, 0.03f, 0.05f});

        return c;
    });
}

// ---------------------------------------------------------------- sun

// The glowing surface of a sun: granulation cells under large turbulent
// swirls, bright faculae, and a few small dark spots near the equator.
void drawSun(RGBpixmap& pm)
{
    // Sunspots: (longitude, latitude) in turns of the sphere, and radius.
    struct Spot {
        float s, t, r;
    };
    constexpr Spot spots[] = {
        {0.18f, 0.58f, 0.040f}, {0.21f, 0.60f, 0.022f}, {0.63f, 0.40f, 0.034f}, {0.86f, 0.55f, 0.018f}};
    std::vector<Vec3> spotCentre;
    for (const Spot& sp : spots)
        spotCentre.push_back(onSphere(sp.s, sp.t));

    constexpr Stop heat[] = {{0.00f, {0.45f, 0.05f, 0.00f}}, {0.30f, {0.85f, 0.25f, 0.01f}},
                             {0.55f, {1.00f, 0.52f, 0.05f}}, {0.75f, {1.00f, 0.76f, 0.20f}},
                             {0.90f, {1.00f, 0.93f, 0.55f}}, {1.00f, {1.00f, 1.00f, 0.88f}}};

    renderSphere(pm, 512, 256, [&](Vec3 p, float, float) {
        // Swirls bend the granulation, so warp the lookup first.
        const Vec3 warp{fbm(p * 2.0f, 3, 21u), fbm(p * 2.0f, 3, 22u), fbm(p * 2.0f, 3, 23u)};
        const Vec3 q = p + (warp - Vec3{0.5f, 0.5f, 0.5f}) * 0.6f;

        float f1, f2;
        cells(q * 16.0f, 24u, f1, f2);
        const float granule = smoothstep(0.0f, 0.35f, f2 - f1);
        const float swirl = turbulence(q * 3.0f, 5, 25u);
        const float faculae = smoothstep(0.62f, 0.80f, fbm(p * 5.0f, 4, 26u));

        float h = 0.30f + 0.30f * granule + 0.35f * swirl + 0.35f * faculae;

        for (std::size_t i = 0; i < spotCentre.size(); ++i) {
            const float d = std::acos(std::min(1.0f, dot(p, spotCentre[i]))) / (spots[i].r * 2.0f * kPiF);
            h *= 0.25f + 0.75f * smoothstep(0.45f, 0.6f, d);  // umbra
            h *= 0.65f + 0.35f * smoothstep(0.9f, 1.1f, d);   // penumbra
        }
        return ramp(heat, h);
    });
}

// ---------------------------------------------------------------- earth

// A fictional earth: continents from warped fractal noise covering a third of
// the map, biomes by latitude and height, shaded relief, and white polar caps.
void drawEarth(RGBpixmap& pm)
{
    constexpr int kW = 512, kH = 256;
    Relief relief{kW, kH, std::vector<float>(static_cast<std::size_t>(kW) * kH)};
    // The broad part of the height alone gives the sea a calm depth.
    std::vector<float> broad(relief.h.size());
    forEachSphereTexel(kW, kH, [&](int row, int col, float, float, const Vec3& p) {
        const Vec3 warp{fbm(p * 1.2f, 4, 31u), fbm(p * 1.2f, 4, 32u), fbm(p * 1.2f, 4, 33u)};
        const Vec3 q = p + (warp - Vec3{0.5f, 0.5f, 0.5f}) * 1.0f;
        // A southern polar continent under the ice.
        const float b = 0.7f * fbm(q * 1.1f, 3, 34u) + 0.2f * smoothstep(-0.80f, -0.95f, p.z);
        const std::size_t k = static_cast<std::size_t>(row) * kW + col;
        broad[k] = b;
        relief.h[k] = b + 0.3f * fbm(q * 4.0f, 6, 37u);
    });

    // Sea level so that a third of the map is land.
    std::vector<float> sorted = relief.h;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() * 2 / 3, sorted.end());
    const float sea = sorted[sorted.size() * 2 / 3];
    const float top = *std::max_element(relief.h.begin(), relief.h.end());
    const float bottom = *std::min_element(broad.begin(), broad.end());

    constexpr Stop ocean[] = {{0.00f, {0.30f, 0.62f, 0.80f}},
                              {0.08f, {0.12f, 0.40f, 0.68f}},
                              {0.35f, {0.05f, 0.20f, 0.50f}},
                              {1.00f, {0.02f, 0.08f, 0.30f}}};
    constexpr Stop greenLand[] = {{0.00f, {0.80f, 0.76f, 0.52f}}, {0.02f, {0.25f, 0.52f, 0.18f}},
                                  {0.30f, {0.13f, 0.38f, 0.12f}}, {0.55f, {0.42f, 0.40f, 0.22f}},
                                  {0.75f, {0.45f, 0.33f, 0.22f}}, {0.92f, {0.62f, 0.58f, 0.55f}},
                                  {1.00f, {0.95f, 0.95f, 0.97f}}};
    constexpr Stop dryLand[] = {{0.00f, {0.86f, 0.78f, 0.55f}},
                                {0.30f, {0.80f, 0.64f, 0.40f}},
                                {0.60f, {0.66f, 0.46f, 0.28f}},
                                {0.85f, {0.48f, 0.36f, 0.26f}},
                                {1.00f, {0.90f, 0.90f, 0.92f}}};

    allocate(pm, kW, kH);
    forEachSphereTexel(kW, kH, [&](int row, int col, float, float t, const Vec3& p) {
        const float latDeg = std::fabs(t - 0.5f) * 180.0f;
        const float e = relief.at(row, col);
        Col c;
        if (e < sea) {
            // Shallow shelves along the coasts, calm deep water elsewhere.
            const float shelf = (sea - e) / (sea - bottom);
            const float deep =
                (sea - 0.15f - broad[static_cast<std::size_t>(row) * kW + col]) / (sea - bottom);
            c = ramp(ocean, std::max(std::min(shelf * 2.0f, 0.3f), deep));
            c = c * (0.96f + 0.08f * fbm(p * 8.0f, 3, 38u));
        } else {
            const float h = (e - sea) / (top - sea);
            // Deserts gather around the tropics, patchily.
            const float dryness = smoothstep(
                0.35f, 0.0f, std::fabs(latDeg - 24.0f) / 30.0f + 0.5f * (fbm(p * 4.0f, 3, 35u) - 0.5f));
            c = mix(ramp(greenLand, h), ramp(dryLand, h), dryness);
            // Tundra: browner and paler towards the poles.
            c = mix(c, Col{0.55f, 0.55f, 0.45f}, smoothstep(52.0f, 66.0f, latDeg) * 0.6f);
            c = c * std::min(1.3f, std::max(0.5f, relief.light(row, col, 3.0f)));
        }
        // Polar ice over land and sea alike, with a ragged edge.
        const float edge = 68.0f + 14.0f * (fbm(p * 5.0f, 4, 36u) - 0.5f) - (e > sea ? 6.0f : 0.0f);
        const float ice = smoothstep(edge, edge + 2.0f, latDeg);
        const float iceRelief = e > sea ? std::min(1.1f, std::max(0.8f, relief.light(row, col, 1.0f))) : 1.0f;
        const Col white = Col{0.92f, 0.95f, 0.99f} * iceRelief;
        c = mix(c, white, ice);
        put(pm, row, col, c);
    });
}

// ---------------------------------------------------------------- moon

// A grey moon: dark maria on bright highlands, hundreds of craters of all
// sizes lit from one side, and bright rays round a few young craters.
void drawMoon(RGBpixmap& pm)
{
    constexpr int kW = 512, kH = 256, kCraters = 600, kRayed = 5;
    struct Crater {
        Vec3 centre, e1, e2;
        float radius;  // angular, radians
    };
    std::vector<Crater> craters;
    for (int i = 0; i < kCraters; ++i) {
        Crater cr;
        cr.centre = randomOnSphere(41u, i);
        // Few large craters, many small ones.
        cr.radius = 0.016f * std::pow(14.0f, std::pow(unit(i, 3, 0, 41u), 6.0f));
        const Vec3 helper = std::fabs(cr.centre.z) < 0.9f ? Vec3{0.0f, 0.0f, 1.0f} : Vec3{1.0f, 0.0f, 0.0f};
        cr.e1 = normalize(cross(helper, cr.centre));
        cr.e2 = cross(cr.centre, cr.e1);
        craters.push_back(cr);
    }
    // Young, rayed craters are drawn last, on top of the older ones.
    for (int i = 0; i < kRayed; ++i) {
        Crater cr;
        cr.centre = randomOnSphere(42u, i);
        cr.radius = 0.05f + 0.03f * unit(i, 3, 0, 42u);
        const Vec3 helper = std::fabs(cr.centre.z) < 0.9f ? Vec3{0.0f, 0.0f, 1.0f} : Vec3{1.0f, 0.0f, 0.0f};
        cr.e1 = normalize(cross(helper, cr.centre));
        cr.e2 = cross(cr.centre, cr.e1);
        craters.push_back(cr);
    }

    // Bowl, raised rim and a gentle apron, in units of the crater's radius.
    auto profile = [](float x) {
        const float bowl = x < 1.0f ? 0.9f * (std::max(x, 0.35f) * std::max(x, 0.35f) - 1.0f) : 0.0f;
        const float rim = 0.3f * std::exp(-((x - 1.0f) / 0.2f) * ((x - 1.0f) / 0.2f));
        return bowl + rim;
    };

    Relief relief{kW, kH, std::vector<float>(static_cast<std::size_t>(kW) * kH)};
    std::vector<float> albedo(relief.h.size());
    forEachSphereTexel(kW, kH, [&](int row, int col, float, float, const Vec3& p) {
        const std::size_t k = static_cast<std::size_t>(row) * kW + col;

        // Maria are smooth dark lowlands; highlands are rough and bright.
        const float mare = smoothstep(0.53f, 0.58f, fbm(p * 1.5f, 5, 43u));
        float a = lerp(0.68f, 0.32f, mare) + 0.10f * (fbm(p * 12.0f, 4, 44u) - 0.5f);
        float h = 0.015f * (1.0f - mare) * fbm(p * 20.0f, 4, 45u) - 0.01f * mare;

        for (std::size_t i = 0; i < craters.size(); ++i) {
            const Crater& cr = craters[i];
            const float cosd = dot(p, cr.centre);
            const bool rayed = i >= static_cast<std::size_t>(kCraters);
            const float reach = rayed ? 8.0f : 1.6f;
            if (cosd < std::cos(std::min(kPiF, cr.radius * reach)))
                continue;
            const float x = std::acos(std::min(1.0f, cosd)) / cr.radius;
            if (x < 1.6f) {
                // Lava has flooded the old craters of the maria.
                h += cr.radius * profile(x) * (rayed ? 1.0f : 1.0f - 0.8f * mare);
                // Fresh ejecta brightens the rim; old floors are a little darker.
                a += 0.06f * std::exp(-((x - 1.1f) / 0.3f) * ((x - 1.1f) / 0.3f)) - (x < 0.8f ? 0.03f : 0.0f);
            }
            if (rayed) {
                const float angle = std::atan2(dot(p, cr.e2), dot(p, cr.e1));
                const float streak = noise2(std::cos(angle) * 9.0f, std::sin(angle) * 9.0f,
                                            46u + static_cast<std::uint32_t>(i));
                const float fall = smoothstep(8.0f, 1.0f, x);
                a += 0.28f * smoothstep(0.55f, 0.85f, streak) * fall * fall +
                     0.12f * smoothstep(2.5f, 1.0f, x);
            }
        }
        relief.h[k] = h;
        albedo[k] = a;
    });

    allocate(pm, kW, kH);
    for (int row = 0; row < kH; ++row)
        for (int col = 0; col < kW; ++col) {
            const float a = albedo[static_cast<std::size_t>(row) * kW + col];
            const float v = a * std::min(1.35f, std::max(0.3f, relief.light(row, col, 1.2f)));
            // A faint warm tint keeps the grey from looking flat.
            put(pm, row, col, Col{v * 1.02f, v, v * 0.96f});
        }
}

// ---------------------------------------------------------------- drawing

// A child's crayon drawing on paper: a house with a smoking chimney, a tree,
// flowers in the grass, a cloud, birds and a smiling sun.
void drawDrawing(RGBpixmap& pm)
{
    render(pm, 256, 256, 4, [](Vec2 p0) {
        // Paper with a little grain and faint ruled lines.
        Col c = Col{0.98f, 0.96f, 0.90f} * (0.97f + 0.05f * noise2(p0.x * 180.0f, p0.y * 180.0f, 51u));
        if (std::fmod(p0.y * 16.0f, 1.0f) < 0.035f)
            c = mix(c, Col{0.55f, 0.70f, 0.95f}, 0.35f);

        // A shaky hand: every shape is looked up at a slightly wandering point.
        const Vec2 p = p0 + Vec2{noise2(p0.x * 9.0f, p0.y * 9.0f, 52u) - 0.5f,
                                 noise2(p0.x * 9.0f, p0.y * 9.0f, 53u) - 0.5f} *
                                0.012f;
        // Crayon wax skips over the paper grain.
        const float wax = smoothstep(0.15f, 0.55f, noise2(p0.x * 260.0f, p0.y * 260.0f, 54u));

        auto stroke = [&](float d, Col col, float w = 0.006f) {
            if (d < w)
                c = mix(c, col, 0.85f * (0.45f + 0.55f * wax));
        };
        // Scribbled fill: diagonal hatching inside the shape.
        auto hatch = [&](float d, Col col, float dir = 1.0f) {
            const float u = (p.x + dir * p.y) * 55.0f;
            if (d < 0.0f && std::fmod(u + 100.0f, 1.0f) < 0.5f)
                c = mix(c, col, 0.55f * (0.4f + 0.6f * wax));
        };

        // Grass: a green band along a wavy horizon, with tufts.
        const float horizon = 0.2f + 0.02f * std::sin(p.x * 9.0f);
        hatch(p.y - horizon, {0.35f, 0.75f, 0.25f}, -1.0f);
        stroke(std::fabs(p.y - horizon), {0.20f, 0.60f, 0.15f});
        for (int i = 0; i < 9; ++i) {
            const float x = 0.05f + 0.11f * i;
            const float y = 0.2f + 0.02f * std::sin(x * 9.0f);
            stroke(std::min(segment(p, {x, y}, {x - 0.015f, y + 0.04f}, 0.0f),
                            segment(p, {x, y}, {x + 0.015f, y + 0.045f}, 0.0f)),
                   {0.20f, 0.60f, 0.15f}, 0.004f);
        }

        // The house: walls, roof, chimney with smoke, door and two windows.
        const float walls = box(p, {0.16f, 0.19f}, {0.54f, 0.50f});
        const Vec2 roofPts[] = {{0.12f, 0.50f}, {0.58f, 0.50f}, {0.35f, 0.73f}};
        const float roof = polygon(p, roofPts);
        const float chimney = std::max(box(p, {0.44f, 0.55f}, {0.50f, 0.72f}), -roof);
        hatch(std::max(walls, -box(p, {0.30f, 0.19f}, {0.40f, 0.37f})), {0.95f, 0.45f, 0.35f});
        stroke(std::fabs(walls), {0.85f, 0.15f, 0.12f});
        hatch(chimney, {0.60f, 0.30f, 0.20f}, -1.0f);
        stroke(std::fabs(chimney), {0.45f, 0.20f, 0.15f});
        hatch(roof, {0.75f, 0.25f, 0.50f}, -1.0f);
        stroke(std::fabs(roof), {0.55f, 0.10f, 0.35f});
        for (int i = 0; i < 3; ++i) {
            const Vec2 puff{0.48f + 0.035f * i, 0.77f + 0.045f * i};
            stroke(std::fabs(circle(p, puff, 0.018f + 0.006f * i)), {0.55f, 0.55f, 0.58f}, 0.004f);
        }
        const float door = box(p, {0.30f, 0.19f}, {0.40f, 0.37f});
        hatch(door, {0.65f, 0.40f, 0.20f}, -1.0f);
        stroke(std::fabs(door), {0.45f, 0.25f, 0.10f});
        stroke(circle(p, {0.385f, 0.28f}, 0.0f), {0.95f, 0.75f, 0.10f}, 0.008f);
        for (float wx : {0.19f, 0.44f}) {
            const float win = box(p, {wx, 0.38f}, {wx + 0.08f, 0.46f});
            hatch(win, {0.55f, 0.80f, 1.0f});
            stroke(std::min({std::fabs(win), segment(p, {wx + 0.04f, 0.38f}, {wx + 0.04f, 0.46f}, 0.0f),
                             segment(p, {wx, 0.42f}, {wx + 0.08f, 0.42f}, 0.0f)}),
                   {0.15f, 0.35f, 0.85f}, 0.005f);
        }

        // A round tree beside the house.
        const float trunk = box(p, {0.71f, 0.19f}, {0.76f, 0.38f});
        hatch(trunk, {0.55f, 0.35f, 0.15f}, -1.0f);
        stroke(std::fabs(trunk), {0.40f, 0.22f, 0.08f});
        const float crown = std::min({circle(p, {0.735f, 0.46f}, 0.09f), circle(p, {0.67f, 0.40f}, 0.06f),
                                      circle(p, {0.80f, 0.40f}, 0.06f)});
        hatch(crown, {0.30f, 0.70f, 0.25f});
        stroke(std::fabs(crown), {0.10f, 0.50f, 0.10f});
        for (const Vec2 apple : {Vec2{0.70f, 0.46f}, Vec2{0.77f, 0.50f}, Vec2{0.76f, 0.39f}})
            stroke(circle(p, apple, 0.0f), {0.90f, 0.10f, 0.10f}, 0.014f);

        // Flowers in the grass.
        const Vec2 flowers[] = {{0.08f, 0.10f}, {0.62f, 0.08f}, {0.88f, 0.12f}, {0.47f, 0.11f}};
        const Col petals[] = {
            {0.95f, 0.30f, 0.55f}, {0.60f, 0.30f, 0.90f}, {1.0f, 0.55f, 0.10f}, {0.95f, 0.20f, 0.20f}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 f = flowers[i];
            stroke(segment(p, {f.x, f.y - 0.07f}, f, 0.0f), {0.20f, 0.55f, 0.15f}, 0.004f);
            for (int k = 0; k < 5; ++k) {
                const float a = 2.0f * kPiF * k / 5.0f;
                stroke(circle(p, f + Vec2{std::cos(a), std::sin(a)} * 0.018f, 0.012f), petals[i], 0.0f);
            }
            stroke(circle(p, f, 0.0f), {1.0f, 0.85f, 0.10f}, 0.009f);
        }

        // The sun in the corner, with rays and a smile.
        const Vec2 sun{0.84f, 0.83f};
        const float disc = circle(p, sun, 0.075f);
        hatch(disc, {1.0f, 0.85f, 0.10f});
        stroke(std::fabs(disc), {1.0f, 0.55f, 0.05f});
        for (int k = 0; k < 12; ++k) {
            const float a = 2.0f * kPiF * k / 12.0f + 0.1f;
            const Vec2 dir{std::cos(a), std::sin(a)};
            stroke(segment(p, sun + dir * 0.10f, sun + dir * 0.145f, 0.0f), {1.0f, 0.60f, 0.05f});
        }
        stroke(circle(p, sun + Vec2{-0.025f, 0.02f}, 0.0f), {0.55f, 0.30f, 0.05f}, 0.008f);
        stroke(circle(p, sun + Vec2{0.025f, 0.02f}, 0.0f), {0.55f, 0.30f, 0.05f}, 0.008f);
        stroke(std::max(std::fabs(circle(p, sun + Vec2{0.0f, 0.005f}, 0.04f)), p.y - (sun.y - 0.015f)),
               {0.55f, 0.30f, 0.05f}, 0.004f);

        // A cloud and two birds.
        const float cloud =
            std::min({circle(p, {0.22f, 0.86f}, 0.05f), circle(p, {0.29f, 0.89f}, 0.06f),
                      circle(p, {0.36f, 0.86f}, 0.045f), box(p, {0.20f, 0.81f}, {0.38f, 0.86f})});
        hatch(cloud, {0.70f, 0.85f, 1.0f}, -1.0f);
        stroke(std::fabs(cloud), {0.30f, 0.50f, 0.90f});
        for (const Vec2 b : {Vec2{0.55f, 0.86f}, Vec2{0.64f, 0.92f}}) {
            const float left =
                std::max(std::fabs(circle(p, b + Vec2{-0.02f, -0.012f}, 0.022f)), -(p.y - b.y + 0.004f));
            const float right =
                std::max(std::fabs(circle(p, b + Vec2{0.02f, -0.012f}, 0.022f)), -(p.y - b.y + 0.004f));
            stroke(std::min(left, right), {0.15f, 0.15f, 0.20f}, 0.004f);
        }
        return c;
    });
}

// ---------------------------------------------------------------- ice cream

// An ice-cream cone with strawberry, mint and chocolate scoops, sprinkles and a
// cherry, on a pastel background with polka dots.
void drawIceCream(RGBpixmap& pm)
{
    render(pm, 256, 256, 4, [](Vec2 p) {
        // Background: pink at the top fading to mint, with white dots.
        Col c = mix(Col{0.70f, 0.93f, 0.88f}, Col{1.0f, 0.80f, 0.88f}, p.y);
        const Vec2 cell{std::fmod(p.x * 8.0f + (std::fmod(p.y * 8.0f, 2.0f) < 1.0f ? 0.5f : 0.0f), 1.0f),
                        std::fmod(p.y * 8.0f, 1.0f)};
        if (circle(cell, {0.5f, 0.5f}, 0.14f) < 0.0f)
            c = mix(c, Col{1.0f, 1.0f, 1.0f}, 0.6f);

        // Light from the upper left: a sphere-like shade for a round shape.
        const Vec3 light = normalize({-0.5f, 0.6f, 0.65f});
        auto roundShade = [&](Vec2 centre, float r, Col base) {
            const Vec2 q = (p - centre) * (1.0f / r);
            const float z = std::sqrt(std::max(0.0f, 1.0f - dot(q, q)));
            const Vec3 n{q.x, q.y, z};
            const float diffuse = std::max(0.0f, dot(n, light));
            const Vec3 half = normalize(light + Vec3{0.0f, 0.0f, 1.0f});
            const float highlight = std::pow(std::max(0.0f, dot(n, half)), 30.0f);
            return base * (0.55f + 0.55f * diffuse) + Col{1.0f, 1.0f, 1.0f} * (0.35f * highlight);
        };

        // Waffle cone: a lattice of diagonal ridges, darker to the right.
        const Vec2 conePts[] = {{0.31f, 0.47f}, {0.69f, 0.47f}, {0.5f, 0.03f}};
        const float cone = polygon(p, conePts);
        if (cone < 0.0f) {
            const float u = std::fmod((p.x + p.y * 0.6f) * 22.0f + 50.0f, 1.0f);
            const float v = std::fmod((p.x - p.y * 0.6f) * 22.0f + 50.0f, 1.0f);
            const bool ridge = u < 0.18f || v < 0.18f;
            Col waffle = ridge ? Col{0.72f, 0.45f, 0.18f} : Col{0.93f, 0.70f, 0.38f};
            waffle = waffle * (1.05f - 0.45f * smoothstep(0.35f, 0.68f, p.x));
            c = cone > -0.008f ? Col{0.50f, 0.28f, 0.10f} : waffle;
        }

        // Scoops from the bottom up, each with a scalloped lower edge.
        struct Scoop {
            Vec2 centre;
            float r;
            Col base;
        };
        const Scoop scoops[] = {{{0.5f, 0.52f}, 0.195f, {1.0f, 0.55f, 0.68f}},
                                {{0.5f, 0.69f}, 0.15f, {0.55f, 0.90f, 0.70f}},
                                {{0.5f, 0.82f}, 0.115f, {0.48f, 0.27f, 0.15f}}};
        for (const Scoop& sc : scoops) {
            const Vec2 rel = p - sc.centre;
            const float angle = std::atan2(rel.y, rel.x);
            const float scallop = rel.y < 0.0f ? 0.012f * std::fabs(std::sin(angle * 7.0f)) : 0.0f;
            const float d = length(rel) - sc.r + scallop;
            if (d < 0.0f)
                c = d > -0.007f ? sc.base * 0.6f : roundShade(sc.centre, sc.r, sc.base);
        }
        // Strawberry drips running over the cone's rim.
        for (const float x : {0.36f, 0.47f, 0.6f}) {
            const float drip =
                segment(p, {x, 0.40f}, {x, 0.34f - 0.03f * std::fabs(std::sin(x * 40.0f))}, 0.018f);
            if (drip < 0.0f)
                c = drip > -0.006f ? scoops[0].base * 0.6f : scoops[0].base * 0.95f;
        }
        // Chocolate chips in the mint scoop.
        for (int i = 0; i < 10; ++i) {
            const float a = 2.0f * kPiF * unit(i, 0, 0, 61u), r = 0.12f * std::sqrt(unit(i, 1, 0, 61u));
            const Vec2 chip = scoops[1].centre + Vec2{std::cos(a), std::sin(a)} * r;
            if (ellipse(p, chip, 0.012f, 0.008f) < 0.0f && length(p - scoops[1].centre) < scoops[1].r - 0.01f)
                c = {0.30f, 0.16f, 0.08f};
        }
        // Rainbow sprinkles on the chocolate scoop.
        const Col sprinkleColors[] = {{1.0f, 0.25f, 0.25f}, {1.0f, 0.85f, 0.15f},  {0.25f, 0.65f, 1.0f},
                                      {1.0f, 1.0f, 1.0f},   {0.60f, 0.95f, 0.35f}, {0.95f, 0.45f, 0.90f}};
        for (int i = 0; i < 22; ++i) {
            const float a = 2.0f * kPiF * unit(i, 0, 0, 62u), r = 0.095f * std::sqrt(unit(i, 1, 0, 62u));
            const Vec2 at = scoops[2].centre + Vec2{std::cos(a), std::sin(a)} * r;
            const float tilt = kPiF * unit(i, 2, 0, 62u);
            const Vec2 half = Vec2{std::cos(tilt), std::sin(tilt)} * 0.011f;
            if (segment(p, at - half, at + half, 0.004f) < 0.0f)
                c = sprinkleColors[i % 6];
        }
        // The cherry with its stalk.
        const float stalk = std::fabs(circle(p, {0.60f, 0.93f}, 0.07f)) - 0.004f;
        if (stalk < 0.0f && p.x < 0.57f && p.y > 0.95f)
            c = {0.35f, 0.50f, 0.12f};
        const float cherry = circle(p, {0.5f, 0.95f}, 0.04f);
        if (cherry < 0.0f)
            c = cherry > -0.006f ? Col{0.45f, 0.02f, 0.05f}
                                 : roundShade({0.5f, 0.95f}, 0.04f, {0.90f, 0.05f, 0.12f});
        return c;
    });
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : "texture";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    struct Picture {
        const char* name;
        void (*draw)(RGBpixmap&);
    };
    constexpr Picture pictures[] = {{"mandrill.bmp", drawMandrill}, {"sun.bmp", drawSun},
                                    {"earth.bmp", drawEarth},       {"moon.bmp", drawMoon},
                                    {"draw.bmp", drawDrawing},      {"icecream.bmp", drawIceCream}};
    int failures = 0;
    for (const Picture& pic : pictures) {
        RGBpixmap pm;
        pic.draw(pm);
        const std::string path = dir + "/" + pic.name;
        if (pm.writeBMPFile(path) == 1) {
            std::printf("wrote %s (%d x %d)\n", path.c_str(), pm.nCols, pm.nRows);
        } else {
            std::printf("failed to write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
