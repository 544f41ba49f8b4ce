#version 120
// Does not compile: the statement in main lacks its semicolon.

void main()
{
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex
}
