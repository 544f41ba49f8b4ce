#pragma once
// The renderer that draws with OpenGL, GLU and freeglut: it applies the drawing styles the core
// decides (DrawStyle.h) with one set-up function, one save and one restore, draws the primitives
// and spheres it is given, and keeps the GL resources behind the program's image ids (the
// texture objects) and the one GLU quadric of the textured spheres. It chooses nothing by the
// program's modes. Installed by init() and by anything else that draws in a window of its own
// (the GL tests, the benchmarks).

// Makes the OpenGL renderer the one the program's drawings ask through.
void installGLRenderer();
