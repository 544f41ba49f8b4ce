// The sink that draws with OpenGL ES 3.0 (WebGL 2 in a browser, Mesa through EGL natively):
// one program whose vertices arrive in clip coordinates with their final colours, two stream
// buffers (vertices and indices), and one ES texture per texture name of the subset.
//
// A browser may take the WebGL context away and give it back empty. The sink keeps what it
// needs to make its objects again then: every texture's last image (the program uploads its
// images once, at start-up), the viewport and the clear colour.
//
// Consecutive primitives of one kind drawn under the same state are gathered and sent as one
// indexed draw call, at the next change of kind or state, texture upload, viewport, clear or
// flush. A software WebGL pays dearly per call, and a sphere is dozens of glBegin/glEnd blocks;
// one draw call rasterizes its primitives in the order they were given, so the picture is the
// one that separate calls would give. Indexed, a vertex that triangles share is uploaded and
// transformed once, not once for each of them (a quad strip's vertex is a corner of up to six).

#include <GLES3/gl3.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "KglSink.h"

namespace kgl {

namespace {

const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec4 clipPosition;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 texCoord;
layout(location = 3) in float sameColor;
out vec4 smoothColor;
flat out float constantColor;
flat out vec4 flatColor;
out vec2 fragTexCoord;
void main()
{
    gl_Position = clipPosition;
    smoothColor = color;
    flatColor = color;
    constantColor = sameColor;
    fragTexCoord = texCoord;
}
)";

// Texturing modulates the colour, as OpenGL 1.x's default texture environment does.
const char* const kFragmentShader = R"(#version 300 es
precision highp float;
in vec4 smoothColor;
flat in vec4 flatColor;
flat in float constantColor;
in vec2 fragTexCoord;
uniform bool flatShaded;
uniform bool textured;
uniform sampler2D image;
out vec4 fragColor;
void main()
{
    vec4 c = flatShaded || constantColor > 0.5 ? flatColor : smoothColor;
    if (textured)
        c *= texture(image, fragTexCoord);
    fragColor = c;
}
)";

GLuint compile(GLenum type, const char* source)
{
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "korvath: the drawing shader does not compile: %s\n", log);
    }
    return s;
}

class GlesSink final : public Sink {
public:
    void draw(OutPrimitive primitive, const std::vector<OutVertex>& vertices, const DrawState& state) override
    {
        std::vector<std::uint32_t> indices(vertices.size());
        for (std::size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<std::uint32_t>(i);
        drawIndexed(primitive, vertices, indices, state);
    }

    void drawIndexed(OutPrimitive primitive, const std::vector<OutVertex>& vertices,
                     const std::vector<std::uint32_t>& indices, const DrawState& state) override
    {
        if (indices.empty() || !ready())
            return;
        if (!pendingIndices_.empty() && (primitive != pendingKind_ || !sameState(state, pendingState_)))
            submit();
        pendingKind_ = primitive;
        pendingState_ = state;
        const auto base = static_cast<std::uint32_t>(pending_.size());
        pending_.insert(pending_.end(), vertices.begin(), vertices.end());
        for (const std::uint32_t i : indices)
            pendingIndices_.push_back(base + i);
    }

    void textureImage(unsigned int name, int width, int height, const std::vector<std::uint8_t>& rgb) override
    {
        images_[name] = Image{width, height, rgb};
        if (!ready())
            return;
        // What was gathered is drawn with the image it was given under.
        submit();
        upload(name, images_[name]);
    }

    void viewport(int x, int y, int width, int height) override
    {
        submit();
        viewport_ = {x, y, width, height};
        viewportGiven_ = true;
        glViewport(x, y, width, height);
    }

    void clearColor(float r, float g, float b, float a) override
    {
        clearColor_ = {r, g, b, a};
        glClearColor(r, g, b, a);
    }

    void clear(bool color, bool depth) override
    {
        GLbitfield mask = 0;
        if (color)
            mask |= GL_COLOR_BUFFER_BIT;
        if (depth)
            mask |= GL_DEPTH_BUFFER_BIT;
        submit();
        glClear(mask);
    }

    void flush() override
    {
        submit();
        glFlush();
    }

    bool restoreObjects() override
    {
        // The old objects' names mean nothing in the new context (there they may even name
        // objects made since), so they are forgotten, not deleted; so is what was gathered
        // for the old one. The errors the loss left are cleared first.
        pending_.clear();
        pendingIndices_.clear();
        textures_.clear();
        program_ = 0;
        vao_ = 0;
        // The streams' stores went with the old context: new ones are allocated at the first
        // upload, as in a new context.
        vertices_ = Stream{};
        indices_ = Stream{};
        linked_ = false;
        for (int i = 0; i < 16; ++i)
            if (glGetError() == GL_NO_ERROR)
                break;
        ready();
        for (const auto& [name, image] : images_)
            upload(name, image);
        if (viewportGiven_)
            glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        glClearColor(clearColor_[0], clearColor_[1], clearColor_[2], clearColor_[3]);
        return linked_ && glGetError() == GL_NO_ERROR;
    }

private:
    struct Image {
        int width;
        int height;
        std::vector<std::uint8_t> rgb;
    };

    // The image into texture `name`'s ES texture, made at its first image.
    void upload(unsigned int name, const Image& image)
    {
        auto it = textures_.find(name);
        if (it == textures_.end()) {
            GLuint t = 0;
            glGenTextures(1, &t);
            it = textures_.emplace(name, t).first;
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, it->second);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, image.width, image.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     image.rgb.empty() ? nullptr : image.rgb.data());
    }

    static bool sameState(const DrawState& a, const DrawState& b)
    {
        return a.depthTest == b.depthTest && a.flat == b.flat && a.texture == b.texture &&
               a.magLinear == b.magLinear && a.minLinear == b.minLinear;
    }

    // A buffer that the draws' data is streamed through: each upload goes after the one before,
    // with glBufferSubData, into a store that is allocated again only when an upload does not
    // fit in what is left. A browser pays for every glBufferData far more than for writing into
    // a store it has: it allocates and hands over a new one each time.
    struct Stream {
        GLuint buffer = 0;
        GLsizeiptr capacity = 0;
        GLsizeiptr offset = 0;
    };

    // Writes `bytes` of `data` into the stream bound to `target`; returns where they went: after
    // the last upload, or with `fromStart` at the start of the store. (Firefox validates an index
    // buffer's contents again after each write, the more slowly the further into the store.)
    static GLintptr upload(GLenum target, Stream& s, const void* data, GLsizeiptr bytes, bool fromStart)
    {
        if (fromStart)
            s.offset = 0;
        if (s.offset + bytes > s.capacity) {
            // A new store, large enough for a few such uploads; the draws that read the old
            // one still see what they were given.
            constexpr GLsizeiptr kMinimum = 1 << 20;
            GLsizeiptr capacity = s.capacity > kMinimum ? s.capacity : kMinimum;
            while (capacity < 4 * bytes)
                capacity *= 2;
            s.capacity = capacity;
            s.offset = 0;
            glBufferData(target, s.capacity, nullptr, GL_STREAM_DRAW);
        }
        const GLintptr at = s.offset;
        glBufferSubData(target, at, bytes, data);
        // Every offset stays a multiple of the largest element read, four bytes.
        s.offset += (bytes + 3) / 4 * 4;
        return at;
    }

    // Draws what was gathered, in one call.
    void submit()
    {
        if (pendingIndices_.empty())
            return;
        const DrawState& state = pendingState_;
        glUseProgram(program_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vertices_.buffer);
        const GLintptr at = upload(GL_ARRAY_BUFFER, vertices_, pending_.data(),
                                   static_cast<GLsizeiptr>(pending_.size() * sizeof(OutVertex)), false);
        pointAttributes(at);
        // Two bytes an index where they can tell the vertices apart: half the upload. Not the
        // largest, 65535, which WebGL 2 always takes for a primitive restart.
        const bool shortIndices = pending_.size() < 65536;
        GLintptr indicesAt = 0;
        if (shortIndices) {
            shortIndices_.assign(pendingIndices_.begin(), pendingIndices_.end());
            indicesAt = upload(GL_ELEMENT_ARRAY_BUFFER, indices_, shortIndices_.data(),
                               static_cast<GLsizeiptr>(shortIndices_.size() * sizeof(std::uint16_t)), true);
        } else {
            indicesAt = upload(GL_ELEMENT_ARRAY_BUFFER, indices_, pendingIndices_.data(),
                               static_cast<GLsizeiptr>(pendingIndices_.size() * sizeof(std::uint32_t)), true);
        }
        if (state.depthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glUniform1i(flatLocation_, state.flat ? 1 : 0);
        const auto it =
            state.texture >= 0 ? textures_.find(static_cast<unsigned int>(state.texture)) : textures_.end();
        const bool textured = it != textures_.end();
        glUniform1i(texturedLocation_, textured ? 1 : 0);
        if (textured) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, it->second);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, state.magLinear ? GL_LINEAR : GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, state.minLinear ? GL_LINEAR : GL_NEAREST);
        }
        glDrawElements(pendingKind_ == OutPrimitive::Triangles ? GL_TRIANGLES : GL_LINES,
                       static_cast<GLsizei>(pendingIndices_.size()),
                       shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(indicesAt));
        pending_.clear();
        pendingIndices_.clear();
    }

    // The vertex attributes, read from the vertex stream at byte `at`.
    static void pointAttributes(GLintptr at)
    {
        const auto stride = static_cast<GLsizei>(sizeof(OutVertex));
        const auto from = [at](std::size_t member) {
            return reinterpret_cast<const void*>(at + static_cast<GLintptr>(member));
        };
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, from(offsetof(OutVertex, clip)));
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, from(offsetof(OutVertex, color)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, from(offsetof(OutVertex, tex)));
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, from(offsetof(OutVertex, sameColor)));
    }

    // Made in the first context that draws.
    bool ready()
    {
        if (program_ != 0)
            return true;
        program_ = glCreateProgram();
        glAttachShader(program_, compile(GL_VERTEX_SHADER, kVertexShader));
        glAttachShader(program_, compile(GL_FRAGMENT_SHADER, kFragmentShader));
        glLinkProgram(program_);
        GLint ok = GL_FALSE;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            std::fprintf(stderr, "korvath: the drawing program does not link\n");
            return true;
        }
        linked_ = true;
        flatLocation_ = glGetUniformLocation(program_, "flatShaded");
        texturedLocation_ = glGetUniformLocation(program_, "textured");
        glUseProgram(program_);
        glUniform1i(glGetUniformLocation(program_, "image"), 0);

        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vertices_.buffer);
        glGenBuffers(1, &indices_.buffer);
        glBindVertexArray(vao_);
        // The index stream's binding is kept by the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.buffer);
        for (GLuint attribute = 0; attribute < 4; ++attribute)
            glEnableVertexAttribArray(attribute);
        return true;
    }

    GLuint program_ = 0;
    GLuint vao_ = 0;
    Stream vertices_;
    Stream indices_;
    GLint flatLocation_ = -1;
    GLint texturedLocation_ = -1;
    bool linked_ = false;
    std::map<unsigned int, GLuint> textures_;
    // Every texture name's last image, to be uploaded again into a new context.
    std::map<unsigned int, Image> images_;
    std::array<int, 4> viewport_ = {0, 0, 0, 0};
    bool viewportGiven_ = false;
    std::array<float, 4> clearColor_ = {0.0f, 0.0f, 0.0f, 0.0f};
    // Gathered and not yet drawn: primitives of one kind under one state.
    std::vector<OutVertex> pending_;
    std::vector<std::uint32_t> pendingIndices_;
    // pendingIndices_ in two bytes each, as uploaded.
    std::vector<std::uint16_t> shortIndices_;
    OutPrimitive pendingKind_ = OutPrimitive::Triangles;
    DrawState pendingState_;
};

}  // namespace

Sink& glesSink()
{
    static GlesSink s;
    return s;
}

}  // namespace kgl
