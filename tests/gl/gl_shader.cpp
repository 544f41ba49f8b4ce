// The GLSL program loader and the GL error reports of its header. The loader ends the process
// on failure, so those cases run as death tests; the child process re-runs this executable and
// opens its own GL context the same way as the parent.

#include <GL/glew.h>

#include <deque>

// Mesa keeps a single error flag, so two errors are never pending at once in a real context.
// The error reports below read their errors through a queue that hands out scripted codes
// first and then asks GL, so that several pending errors can be reported in turn.
namespace {
std::deque<GLenum> scriptedErrors;

GLenum scriptedGlGetError()
{
    if (!scriptedErrors.empty()) {
        const GLenum e = scriptedErrors.front();
        scriptedErrors.pop_front();
        return e;
    }
    return glGetError();
}
}  // namespace

#define glGetError scriptedGlGetError
#include "InitShader.h"
#undef glGetError

#include "GlTestEnv.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kShaderDir = KORVATH_TEST_SHADER_DIR;

std::string shaderPath(const char* name) { return kShaderDir + "/" + name; }

std::string fileContent(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text as a POSIX extended regular expression that matches it literally.
std::string literal(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        if (std::string("\\^$.|?*+()[]{}").find(ch) != std::string::npos)
            out += '\\';
        out += ch;
    }
    return out;
}

// ---- ErrorString and readShaderSource need no context -----------------------------------------

TEST(ShaderErrorString, NamesEveryErrorOfTheTable)
{
    struct Case {
        GLenum code;
        const char* name;
    };
    const Case cases[] = {
        {0, "GL_NO_ERROR"},
        {0x0500, "GL_INVALID_ENUM"},
        {0x0501, "GL_INVALID_VALUE"},
        {0x0502, "GL_INVALID_OPERATION"},
        {0x0503, "GL_STACK_OVERFLOW"},
        {0x0504, "GL_STACK_UNDERFLOW"},
        {0x0505, "GL_OUT_OF_MEMORY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(ErrorString(c.code), nullptr);
        EXPECT_STREQ(ErrorString(c.code), c.name);
    }
}

// Codes of later GL versions, and nonsense: still a string, and not the name of another code.
TEST(ShaderErrorString, UnknownCodesGiveAStringOfTheirOwn)
{
    const GLenum known[] = {0, 0x0500, 0x0501, 0x0502, 0x0503, 0x0504, 0x0505};
    for (GLenum code : {GLenum{0x0506}, GLenum{0x0507}, GLenum{0xFFFF}}) {
        SCOPED_TRACE(code);
        const char* s = ErrorString(code);
        ASSERT_NE(s, nullptr);
        EXPECT_GT(std::string(s).size(), 0u);
        for (GLenum k : known)
            EXPECT_STRNE(s, ErrorString(k));
    }
}

TEST(ShaderSource, ReadsTheWholeFile)
{
    const std::string path = shaderPath("phong.frag");
    const std::string expected = fileContent(path);
    ASSERT_FALSE(expected.empty());
    char* text = Quillon::readShaderSource(path.c_str());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), expected);
    delete[] text;
}

TEST(ShaderSource, EmptyFileIsAnEmptyString)
{
    const std::string path = ::testing::TempDir() + "korvath_gl_shader_empty.glsl";
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    char* text = Quillon::readShaderSource(path.c_str());
    std::remove(path.c_str());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text[0], '\0');
    delete[] text;
}

TEST(ShaderSource, MissingFileIsNull)
{
    EXPECT_EQ(Quillon::readShaderSource(shaderPath("no-such-shader.vert").c_str()), nullptr);
}

// ---- In a context -----------------------------------------------------------------------------

class ShaderGl : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // The child of a death test re-runs this executable, so it gets a context of its own.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }

    void TearDown() override
    {
        scriptedErrors.clear();
        if (hasContext())
            glUseProgram(0);
    }
};

// _CheckError writes one line per pending error, in the order glGetError hands them out, and
// "GL_NO_ERROR" once when there is none; it leaves no error behind.
TEST_F(ShaderGl, CheckErrorReportsEveryPendingError)
{
    struct Case {
        const char* name;
        std::vector<GLenum> scripted;
        bool raiseInvalidEnum;
        std::string expected;
    };
    const Case cases[] = {
        {"none pending", {}, false, "[scene.cpp:17] GL_NO_ERROR\n"},
        {"real errors: Mesa holds the first", {}, true, "[scene.cpp:17] GL_INVALID_ENUM\n"},
        {"two scripted errors",
         {GL_INVALID_VALUE, GL_OUT_OF_MEMORY},
         false,
         "[scene.cpp:17] GL_INVALID_VALUE\n[scene.cpp:17] GL_OUT_OF_MEMORY\n"},
        {"two scripted errors before a real one",
         {GL_STACK_OVERFLOW, GL_INVALID_OPERATION},
         true,
         "[scene.cpp:17] GL_STACK_OVERFLOW\n[scene.cpp:17] GL_INVALID_OPERATION\n[scene.cpp:17] "
         "GL_INVALID_ENUM\n"},
        {"an unknown code", {0x0506}, false, std::string("[scene.cpp:17] ") + ErrorString(0x0506) + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scriptedErrors.assign(c.scripted.begin(), c.scripted.end());
        if (c.raiseInvalidEnum) {
            // Mesa keeps only the first of these two.
            glEnable(0xFFFF);
            glEnable(0xFFFE);
        }
        ::testing::internal::CaptureStderr();
        _CheckError("scene.cpp", 17);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
        EXPECT_TRUE(scriptedErrors.empty());
        EXPECT_TRUE(glErrorsClear().empty());
    }
}

TEST_F(ShaderGl, ValidPairBecomesTheCurrentProgram)
{
    const std::string vert = shaderPath("phong.vert");
    const std::string frag = shaderPath("phong.frag");
    ::testing::internal::CaptureStderr();
    const GLuint program = Quillon::InitShader(vert.c_str(), frag.c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(program, 0u);
    EXPECT_TRUE(glErrorsClear().empty());

    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, static_cast<GLint>(program));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);

    // Both shaders stay attached after the link.
    GLint count = 0;
    glGetProgramiv(program, GL_ATTACHED_SHADERS, &count);
    ASSERT_EQ(count, 2);
    GLuint shaders[2] = {0, 0};
    glGetAttachedShaders(program, 2, nullptr, shaders);
    GLint types[2] = {0, 0};
    glGetShaderiv(shaders[0], GL_SHADER_TYPE, &types[0]);
    glGetShaderiv(shaders[1], GL_SHADER_TYPE, &types[1]);
    EXPECT_TRUE((types[0] == GL_VERTEX_SHADER && types[1] == GL_FRAGMENT_SHADER) ||
                (types[0] == GL_FRAGMENT_SHADER && types[1] == GL_VERTEX_SHADER));

    // The program draws: a square facing a head-on directional light shows the material's
    // diffuse colour (no ambient, no specular), not the plain current colour.
    const GLfloat direction[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat diffuse[4] = {0.5f, 0.25f, 0.75f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glMaterialfv(GL_FRONT, GL_AMBIENT, black);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, black);
    glMaterialfv(GL_FRONT, GL_EMISSION, black);
    glMaterialf(GL_FRONT, GL_SHININESS, 10.0f);
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(0.5f, 0.5f);
    glVertex2f(-0.5f, 0.5f);
    glEnd();
    EXPECT_TRUE(nearColor(readPixel(kWidth / 2, kHeight / 2), {128, 64, 191}, 3))
        << readPixel(kWidth / 2, kHeight / 2);
    EXPECT_EQ(readPixel(5, 5), (Rgb{0, 0, 0}));
    EXPECT_TRUE(glErrorsClear().empty());

    glUseProgram(0);
    glDeleteProgram(program);
    glDeleteShader(shaders[0]);
    glDeleteShader(shaders[1]);
}

// Every failure writes its message (and the GL log) to standard error and exits with status 1.
// The regular expressions match the whole of standard error.
TEST_F(ShaderGl, FailuresEndTheProcess)
{
    const std::string missingVert = shaderPath("no-such-shader.vert");
    const std::string missingFrag = shaderPath("no-such-shader.frag");
    const std::string badVert = shaderPath("syntax_error.vert");
    const std::string goodVert = shaderPath("phong.vert");
    const std::string goodFrag = shaderPath("phong.frag");
    struct Case {
        const char* name;
        std::string vert, frag;
        std::string stderrPattern;
    };
    const Case cases[] = {
        // The fragment file is missing too, but it is never opened.
        {"missing vertex file", missingVert, missingFrag, "^Failed to read " + literal(missingVert) + "\n$"},
        {"missing fragment file", goodVert, missingFrag, "^Failed to read " + literal(missingFrag) + "\n$"},
        {"vertex syntax error", badVert, goodFrag,
         "^" + literal(badVert) + " failed to compile:\n[^\n]*error[^\n]*\n.*$"},
        {"interfaces that do not match", shaderPath("mismatch.vert"), shaderPath("mismatch.frag"),
         "^Shader program failed to link\n[^\n]*error[^\n]*shade.*\n$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(Quillon::InitShader(c.vert.c_str(), c.frag.c_str()), ::testing::ExitedWithCode(1),
                    c.stderrPattern);
    }
}

}  // namespace
