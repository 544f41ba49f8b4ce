#pragma once
// The renderer that draws with OpenGL, GLU and freeglut: each kind of drawing
// takes its state from GLState, sends what the pure code computed, and gives
// the state back. Installed by init() and by anything else that draws in a
// window of its own (the GL tests, the benchmarks).

// Makes the OpenGL renderer the one the program's state draws through.
void installGLRenderer();
