// RGBpixmap::setTexture in a real GL context: what arrives in the texture object,
// its filters, and the pixel-store state it leaves behind.

#include "GlTestEnv.h"
#include "RGBpixmap.h"

#include <GL/glew.h>

#include <string>
#include <vector>

#include "PixmapImage.h"

namespace {

using GlTextures = GlTest;

// A distinct colour for every position, so that a skewed or flipped upload shows.
void fillPattern(RGBpixmap& pm, int rows, int cols)
{
    // Red alone tells the positions apart for up to nine columns, since 7 * j stays below the step
    // of 60 between rows. Blue may pass 255 and wrap: row 3, column 6 gives 5 + 39 + 246 = 290,
    // stored as 34.
    replaceImage(pm, rows, cols, [](int i, int j) {
        return mRGB(static_cast<unsigned char>(10 + 60 * i + 7 * j),
                    static_cast<unsigned char>(250 - 30 * j - i),
                    static_cast<unsigned char>(5 + 13 * i + 41 * j));
    });
}

GLint boundLevelParameter(GLenum parameter)
{
    // No level has a size of -1, so a query that GL rejects, which writes nothing, can't pass for
    // an answer.
    GLint v = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &v);
    return v;
}

// The bound texture's level 0, tightly packed RGB.
std::vector<unsigned char> boundImage()
{
    const GLint w = boundLevelParameter(GL_TEXTURE_WIDTH), h = boundLevelParameter(GL_TEXTURE_HEIGHT);
    // The caller asserts both sizes first, because they go straight into the allocation. Bytes
    // that GL does not write stay 0xAB.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, 0xAB);
    // With the default pack alignment of 4, the 15-byte rows of a 5 x 3 image would start 16 bytes
    // apart, and the last would end at byte 47 of a 45-byte vector. The setting stays at 1
    // afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

TEST_F(GlTextures, UploadArrivesUnskewedForAnyWidth)
{
    struct Case {
        const char* name;
        GLuint texture;
        int rows, cols;
        bool checkerboard;
    };
    // The names give width x height, while the fields hold rows before columns. The first four
    // widths make rows of 15, 3, 9 and 21 bytes, none a multiple of 4; the checkerboard's 192
    // bytes are one, and its case covers GL's default texture object, 0.
    const Case cases[] = {{"5 x 3", 11, 3, 5, false},
                          {"1 x 1", 12, 1, 1, false},
                          {"3 x 2", 13, 2, 3, false},
                          {"7 x 4", 14, 4, 7, false},
                          {"checkerboard under 0", 0, 64, 64, true}};
    // The program uploads with GL's default alignment of 4, which skews rows of 3 x width
    // bytes that are not a multiple of 4 unless setTexture takes care of it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RGBpixmap pm;
        if (c.checkerboard)
            pm.makeCheckerboard();
        else
            fillPattern(pm, c.rows, c.cols);
        pm.setTexture(c.texture);
        // Errors are drained here so that the check after the readback speaks for the readback
        // alone.
        ASSERT_TRUE(glErrorsClear().empty());

        GLint bound = -1;
        // The helpers read whichever texture is bound, so the sizes and bytes below belong to
        // c.texture only if setTexture left it bound.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, static_cast<GLint>(c.texture));
        ASSERT_EQ(boundLevelParameter(GL_TEXTURE_WIDTH), c.cols);
        ASSERT_EQ(boundLevelParameter(GL_TEXTURE_HEIGHT), c.rows);
        const std::vector<unsigned char> bytes = boundImage();
        ASSERT_TRUE(glErrorsClear().empty());
        for (int i = 0; i < c.rows; ++i)
            for (int j = 0; j < c.cols; ++j) {
                // Both sides count rows from 0 in the same direction, so no flip is needed. In the
                // 5 x 3 case, row 1, column 2 starts at byte (5 + 2) * 3 = 21.
                const std::size_t k = (static_cast<std::size_t>(i) * c.cols + j) * 3;
                const mRGB& p = pm.at(i, j);
                ASSERT_EQ(bytes[k], p.r) << "row " << i << ", column " << j;
                ASSERT_EQ(bytes[k + 1], p.g) << "row " << i << ", column " << j;
                ASSERT_EQ(bytes[k + 2], p.b) << "row " << i << ", column " << j;
            }
    }
}

TEST_F(GlTextures, EmptyPixmapGivesAnEmptyTexture)
{
    const GLuint texture = 21;
    RGBpixmap full;
    fillPattern(full, 2, 2);
    // The texture first gets a real image, so that the zero sizes below show a replacement and not
    // a name that was never filled.
    full.setTexture(texture);
    ASSERT_EQ(boundLevelParameter(GL_TEXTURE_WIDTH), 2);

    // An image that failed to load replaces the old one with nothing, without an error.
    RGBpixmap empty;
    empty.setTexture(texture);
    EXPECT_TRUE(glErrorsClear().empty());
    EXPECT_EQ(boundLevelParameter(GL_TEXTURE_WIDTH), 0);
    EXPECT_EQ(boundLevelParameter(GL_TEXTURE_HEIGHT), 0);
}

TEST_F(GlTextures, FiltersAreNearestAndWrapIsLeftAlone)
{
    RGBpixmap pm;
    pm.makeCheckerboard();
    pm.setTexture(31);
    struct Case {
        const char* name;
        GLenum parameter;
        GLint expected;
    };
    // A new texture object starts with GL_LINEAR and GL_NEAREST_MIPMAP_LINEAR as its filters, so
    // the first two rows need setTexture to act. GL_REPEAT is the starting wrap mode, so the last
    // two hold only if it is left alone.
    const Case cases[] = {{"magnification", GL_TEXTURE_MAG_FILTER, GL_NEAREST},
                          {"minification", GL_TEXTURE_MIN_FILTER, GL_NEAREST},
                          {"wrap s", GL_TEXTURE_WRAP_S, GL_REPEAT},
                          {"wrap t", GL_TEXTURE_WRAP_T, GL_REPEAT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLint v = -1;
        glGetTexParameteriv(GL_TEXTURE_2D, c.parameter, &v);
        EXPECT_EQ(v, c.expected);
    }
    EXPECT_TRUE(glErrorsClear().empty());
}

TEST_F(GlTextures, UnpackAlignmentIsPutBack)
{
    RGBpixmap pm;
    fillPattern(pm, 3, 5);
    // These are the four values GL accepts. Rows of 5 pixels take 15 bytes, so an upload has to
    // deal with the alignment in every round but the first.
    for (const GLint alignment : {1, 2, 4, 8}) {
        SCOPED_TRACE("alignment " + std::to_string(alignment));
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        pm.setTexture(41);
        GLint after = -1;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &after);
        EXPECT_EQ(after, alignment);
        EXPECT_TRUE(glErrorsClear().empty());
    }
    // The loop ends at 8, so GL's default is set again by hand.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace
