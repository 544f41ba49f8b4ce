#pragma once
// The state of the GL subset, one context per program: what OpenGL 1.x keeps between calls
// (enables, matrix stacks, lights, materials, current vertex attributes, texture objects and the
// attribute stack), and the assembly that turns a glBegin/glEnd block into the triangles and
// lines that the sink draws.

#include <cstddef>

namespace kgl {

// The depths of the stacks, as small as OpenGL allows: a push beyond is ignored.
constexpr int kMatrixStackDepth = 32;
constexpr int kAttribStackDepth = 16;
// The vertices one glBegin/glEnd block gathers: past them a block is out of memory, and the
// further vertices are dropped (OpenGL would report GL_OUT_OF_MEMORY). The viewer's largest
// blocks have a few hundred.
constexpr std::size_t kMaxBlockVertices = 65536;
// The largest texture image taken, by side and in all; a larger one is refused, as OpenGL
// refuses one beyond GL_MAX_TEXTURE_SIZE or out of memory, and the texture keeps its image. The
// viewer reads no larger image.
constexpr int kMaxTextureSide = 16384;
constexpr long long kMaxTexturePixels = 1LL << 24;

// Back to the state of a new context (texture images included), for tests.
void resetContext();

// What the context holds that calls can make grow, for the checks that no sequence of calls
// makes it grow without bound.
struct Footprint {
    std::size_t blockVertices;
    std::size_t modelviewDepth;
    std::size_t projectionDepth;
    std::size_t attribDepth;
    std::size_t textureObjects;
};
Footprint footprint();

}  // namespace kgl
