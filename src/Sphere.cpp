/*
 * Draws a sphere by looking up the style for the frame inputs and turning it into a form, a colour
 * and one renderer request.
 */
#include "Sphere.h"

#include "FrameInputs.h"
#include "Renderer.h"

Sphere::Sphere(double r) : radius(r), slices(50), stacks(50), color{1.0f, 1.0f, 1.0f}, textureID(0) {}

Sphere::~Sphere() = default;

void Sphere::draw() { draw(currentFrameInputs()); }

void Sphere::draw(const FrameInputs& in)
{
    const DrawStyle style = styleFor(DrawKind::kSphere, in);
    if (!style.draws)
        return;
    SphereForm form = SphereForm::kSolid;
    // Lines win over an image: the texturing is looked at only when the polygon mode is not lines.
    if (style.polygon == DrawStyle::Polygon::kLines)
        form = SphereForm::kWire;
    else if (style.texturing == DrawStyle::Texturing::kSphereImage)
        form = SphereForm::kTextured;
    constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};
    const float* rgb = (style.colorFrom == DrawStyle::ColorFrom::kWhite) ? kWhite : color;

    Renderer& r = renderer();
    const StyleScope scope(r, style);
    // The push and pop keep this sphere's matrix from moving whatever is drawn next.
    r.pushMatrix();
    ctmMultiply();
    r.sphere(radius, slices, stacks, form, rgb, static_cast<int>(textureID));
    r.popMatrix();
}
