#version 120
// Compiles on its own, but hands `shade` on as a vec3 while mismatch.frag reads a vec4,
// so the two do not link.

varying vec3 shade;

void main()
{
    shade = gl_Normal;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
