#!/usr/bin/env python3
"""Writes the GL subset's fuzz target's starting corpus into fuzz/corpus-gl/: short programs of
GL, GLU and GLUT calls in the target's encoding (fuzz/fuzz_gl.cpp): what the viewer draws with
(each primitive, lighting, textures, the matrices, the spheres) and the hostile cases
(unbalanced blocks and stacks, a long run of vertices in a block never closed, huge, NaN and
out-of-range arguments), each with at most four of the calls that the target counts as heavy.
The call codes and the value tables are read from fuzz_gl.cpp itself, so the encoding follows
the target. Run from the repository root; the files are committed, so
this is needed only to change them."""
import os
import re
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "fuzz", "corpus-gl")
SOURCE = open(os.path.join(ROOT, "fuzz", "fuzz_gl.cpp")).read()


def table(kind, after=None):
    """The entries of the `static const KIND kTable[]` (the first after the text `after`), as
    the source spells them."""
    start = SOURCE.index(after) if after else 0
    m = re.compile(r"static const %s kTable\[\] = \{(.*?)\};" % kind, re.S).search(SOURCE, start)
    return [t.strip() for t in m.group(1).split(",")]


CALLS = [t.strip() for t in re.search(r"enum Call : std::uint8_t \{(.*?)\};", SOURCE, re.S).group(1).split(",")]
FLOATS = table("float")
DOUBLES = table("double")
NAMES = table("GLenum")
INTS = table("int")


def call(name, *args):
    return bytes([CALLS.index("k" + name)]) + b"".join(args)


def sixteenths(x):
    """A float that a sixteenth from -6.5 to 6.9 encodes, by its byte; None for others."""
    b = float(x) * 16 + 128
    return bytes([int(b)]) if b.is_integer() and len(FLOATS) <= b < 240 else None


def f(x):
    """A float: its table entry (by its spelling there, or its value), a sixteenth, or its raw
    bits."""
    if isinstance(x, str):
        return bytes([FLOATS.index(x)])
    if repr(float(x)) + "f" in FLOATS:
        return bytes([FLOATS.index(repr(float(x)) + "f")])
    return sixteenths(x) or bytes([240]) + struct.pack("<f", x)


def d(x):
    """A double: its table entry, or a float that does not take a table byte (the first bytes
    pick doubles)."""
    if isinstance(x, str) or repr(float(x)) in DOUBLES:
        return bytes([DOUBLES.index(x if isinstance(x, str) else repr(float(x)))])
    return sixteenths(x) or bytes([240]) + struct.pack("<f", x)


def e(name):
    """An enum by its name in the table, or a raw value."""
    if isinstance(name, str):
        return bytes([NAMES.index(name)])
    return bytes([250]) + struct.pack("<I", name)


def i(n):
    """An integer: its table entry, a small one, or its raw bits."""
    if isinstance(n, str) or str(n) in INTS:
        return bytes([INTS.index(str(n))])
    if len(INTS) <= n + 140 < 250:
        return bytes([n + 140])
    return bytes([255]) + struct.pack("<i", n)


def vertices(points):
    return b"".join(call("Vertex3f", f(x), f(y), f(z)) for x, y, z in points)


SIX = [(0, 0, 0), (0.5, 0, 0), (0.5, 0.5, 0), (0, 0.5, 0), (-0.5, 0.25, 0), (-0.25, -0.5, 0)]
QUAD = [(-0.5, -0.5, 0), (0.5, -0.5, 0), (0.5, 0.5, 0), (-0.5, 0.5, 0)]
VIEWPORT = call("Viewport", i(0), i(0), i(100), i(100))


def block(mode, points):
    return call("Begin", e(mode)) + vertices(points) + call("End")


def texture_image(width, height, supply=True):
    args = e("GL_TEXTURE_2D") + i(0) + e("GL_RGB") + i(width) + i(height) + i(0) + e("GL_RGB") + e("GL_UNSIGNED_BYTE")
    if isinstance(width, int) and isinstance(height, int) and 0 < width <= 4096 and 0 < height <= 4096:
        args += bytes([0 if supply else 1])
    return call("TexImage2D", args)


def programs():
    modes = ["GL_POINTS", "GL_LINES", "GL_LINE_LOOP", "GL_LINE_STRIP", "GL_TRIANGLES", "GL_TRIANGLE_STRIP",
             "GL_TRIANGLE_FAN", "GL_QUADS", "GL_QUAD_STRIP", "GL_POLYGON"]
    yield "primitives", VIEWPORT + call("PointSize", f(3.0)) + b"".join(block(m, SIX) for m in modes) + call("Flush")
    yield "flat-lines-culled", (VIEWPORT + call("ShadeModel", e("GL_FLAT")) + call("Enable", e("GL_CULL_FACE"))
                                + call("CullFace", e("GL_FRONT")) + call("PolygonMode", e("GL_BACK"), e("GL_LINE"))
                                + call("Color3f", f(1.0), f(0.5), f(0.0))
                                + b"".join(block(m, SIX) for m in modes[4:]))
    yield "lighting", (VIEWPORT + call("Enable", e("GL_LIGHTING")) + call("Enable", e("GL_LIGHT0"))
                       + call("Enable", e("GL_NORMALIZE")) + call("Enable", e("GL_COLOR_MATERIAL"))
                       + call("Lightfv", e("GL_LIGHT0"), e("GL_POSITION"), f(1.0), f(2.0), f(3.0), f(0.0))
                       + call("Lightfv", e("GL_LIGHT0"), e("GL_DIFFUSE"), f(1.0), f(1.0), f(0.5), f(1.0))
                       + call("LightModelfv", e("GL_LIGHT_MODEL_LOCAL_VIEWER"), f(1.0))
                       + call("Materialfv", e("GL_FRONT"), e("GL_SPECULAR"), f(1.0), f(1.0), f(1.0), f(1.0))
                       + call("Materialf", e("GL_FRONT_AND_BACK"), e("GL_SHININESS"), f(10.0))
                       + call("Normal3f", f(0.0), f(0.0), f(1.0)) + block("GL_QUADS", QUAD)
                       + call("Disable", e("GL_LIGHTING")))
    yield "matrices", (VIEWPORT + call("MatrixMode", e("GL_PROJECTION")) + call("LoadIdentity")
                       + call("Perspective", d(90.0), d(1.0), d(0.5), d(10.0)) + call("MatrixMode", e("GL_MODELVIEW"))
                       + call("LookAt", d(0.0), d(0.0), d(3.0), d(0.0), d(0.0), d(0.0), d(0.0), d(1.0), d(0.0))
                       + call("PushMatrix") + call("Translatef", f(0.5), f(0.0), f(0.0))
                       + call("Scalef", f(2.0), f(2.0), f(2.0))
                       + call("MultMatrixf", *[f(v) for v in (1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1)])
                       + block("GL_TRIANGLES", SIX) + call("GetFloatv", e("GL_MODELVIEW_MATRIX")) + call("PopMatrix")
                       + call("MatrixMode", e("GL_PROJECTION")) + call("Ortho", d(-1.0), d(1.0), d(-1.0), d(1.0), d(-1.0), d(1.0))
                       + call("Ortho2D", d(0.0), d(100.0), d(0.0), d(100.0)) + call("GetFloatv", e("GL_PROJECTION_MATRIX")))
    yield "texture", (VIEWPORT + call("BindTexture", e("GL_TEXTURE_2D"), bytes([0, 5]))
                      + call("TexParameteri", e("GL_TEXTURE_2D"), e("GL_TEXTURE_MIN_FILTER"), e("GL_NEAREST"))
                      + call("TexParameteri", e("GL_TEXTURE_2D"), e("GL_TEXTURE_MAG_FILTER"), e("GL_LINEAR"))
                      + call("PixelStorei", e("GL_UNPACK_ALIGNMENT"), i(1)) + texture_image(3, 2)
                      + call("GetIntegerv", e("GL_UNPACK_ALIGNMENT")) + call("Enable", e("GL_TEXTURE_2D"))
                      + call("Begin", e("GL_QUADS")) + call("TexCoord2f", f(0.0), f(0.0)) + vertices(QUAD[:1])
                      + call("TexCoord2f", f(1.0), f(0.0)) + vertices(QUAD[1:2]) + call("TexCoord2fv", f(1.0), f(1.0))
                      + vertices(QUAD[2:3]) + call("TexCoord2f", f(0.0), f(1.0)) + vertices(QUAD[3:]) + call("End"))
    yield "spheres", (VIEWPORT + call("MatrixMode", e("GL_PROJECTION")) + call("Ortho", d(-2.0), d(2.0), d(-2.0), d(2.0), d(-2.0), d(2.0))
                      + call("SolidSphere", d(1.0), i(8), i(4)) + call("WireSphere", d(1.0), i(8), i(4))
                      + call("NewQuadric", bytes([1])) + call("QuadricTexture", bytes([1, 1]))
                      + call("QuadricNormals", bytes([1]), e("GLU_SMOOTH")) + call("QuadricDrawStyle", bytes([1]), e("GLU_FILL"))
                      + call("Sphere", bytes([1]), d(1.0), i(16), i(8)) + call("QuadricTexture", bytes([1, 0]))
                      + call("QuadricNormals", bytes([1]), e("GLU_NONE")) + call("Sphere", bytes([1]), d(1.0), i(3), i(2))
                      + call("DeleteQuadric", bytes([1])))
    yield "attributes", (VIEWPORT + call("PushAttrib", e("GL_POLYGON_BIT | GL_ENABLE_BIT")) + call("Enable", e("GL_CULL_FACE"))
                         + call("PolygonMode", e("GL_FRONT_AND_BACK"), e("GL_LINE")) + call("Enable", e("GL_DEPTH_TEST"))
                         + call("IsEnabled", e("GL_DEPTH_TEST")) + call("PopAttrib") + call("PushAttrib", e("GL_ENABLE_BIT"))
                         + call("PopAttrib") + call("Clear", e("GL_COLOR_BUFFER_BIT")) + call("ClearColor", f(0.0), f(0.0), f(0.5), f(1.0)))
    yield "unbalanced", (VIEWPORT + call("End") + call("Begin", e("GL_TRIANGLES")) + call("Begin", e("GL_LINES"))
                         + vertices(SIX[:4]) + call("PushMatrix") + call("End") + call("End")
                         + call("PushMatrix") * 40 + call("PopMatrix") * 45 + call("PushAttrib", e("GL_ENABLE_BIT")) * 20
                         + call("PopAttrib") * 25 + call("MatrixMode", e("GL_PROJECTION")) + call("PushMatrix") * 40
                         + call("Begin", e("GL_POLYGON")) + vertices(SIX))
    yield "unclosed-run", (VIEWPORT + call("Begin", e("GL_POINTS")) + call("VertexRun", bytes([255]), f(0.0), f(0.0), f(0.0), f(0.5))
                           + call("VertexRun", bytes([255]), f(0.0), f(0.0), f(0.0), f(0.5)))
    yield "hostile-values", (call("Viewport", i("INT_MIN"), i("INT_MAX"), i("INT_MAX"), i(-1)) + call("PointSize", f("INFINITY"))
                             + call("PointSize", f("1e20f")) + call("Ortho", d("1e300"), d("-1e300"), d("DBL_MAX"), d(0.0), d("4.9e-324"), d(0.0))
                             + call("Perspective", d("360.0"), d(0.0), d(1.0), d(1.0))
                             + call("Scalef", f("NAN"), f("INFINITY"), f("-FLT_MAX")) + block("GL_POINTS", SIX)
                             + call("Materialf", e("GL_FRONT"), e("GL_SHININESS"), f("NAN"))
                             + call("Enable", e("GL_LIGHTING")) + call("Normal3f", f("NAN"), f(0.0), f(0.0)) + block("GL_TRIANGLES", SIX)
                             + call("BindTexture", e("GL_TEXTURE_2D"), bytes([200]), struct.pack("<I", 0xFFFFFFFF))
                             + texture_image(16385, 1) + texture_image("INT_MAX", "INT_MAX") + texture_image(-1, 4)
                             + call("PixelStorei", e("GL_UNPACK_ALIGNMENT"), i(3)))
    # A separate program: an input makes at most four calls that can be heavy.
    yield "hostile-spheres", (call("SolidSphere", d(1.0), i(-3), i(3))
                              + call("WireSphere", d("1e300"), i("INT_MAX"), i("INT_MAX"))
                              + call("SolidSphere", d(1.0), i("INT_MIN"), i(2)) + call("NewQuadric", bytes([0]))
                              + call("Sphere", bytes([0]), d("-1e300"), i("INT_MAX"), i("INT_MIN"))
                              + call("DeleteQuadric", bytes([0])))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in programs():
        with open(os.path.join(OUT, name + ".bin"), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
