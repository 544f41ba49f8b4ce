#pragma once
// The state of the GL subset, one context per program: what OpenGL 1.x keeps between calls
// (enables, matrix stacks, lights, materials, current vertex attributes, texture objects and the
// attribute stack), and the assembly that turns a glBegin/glEnd block into the triangles and
// lines that the sink draws.

namespace kgl {

// Back to the state of a new context (texture images included), for tests.
void resetContext();

}  // namespace kgl
