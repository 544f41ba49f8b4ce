#version 120
// Per-fragment Phong lighting, vertex stage: hands the eye-space position and normal on to
// the fragment stage, which lights every pixel with light 0 and the front material.

varying vec3 eyePosition;
varying vec3 eyeNormal;

void main()
{
    eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    eyeNormal = gl_NormalMatrix * gl_Normal;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
