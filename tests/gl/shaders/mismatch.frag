#version 120
// Compiles on its own, but reads `shade` as a vec4 while mismatch.vert writes a vec3, so the
// two do not link.

varying vec4 shade;

void main()
{
    gl_FragColor = shade;
}
