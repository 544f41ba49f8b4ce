/*
 * Fetches frame inputs through one replaceable function pointer and derives the shared lighting
 * and depth rules from their fields.
 */
#include "FrameInputs.h"

namespace {
// Null before any dynamic initialization, so even early callers get the defaults.
FrameInputs (*inputsSource)() = nullptr;
}  // namespace

FrameInputs currentFrameInputs() { return inputsSource != nullptr ? inputsSource() : FrameInputs{}; }

void setFrameInputsSource(FrameInputs (*source)()) { inputsSource = source; }

bool FrameInputs::glLighting() const
{
    // False under kFixedLighting even with lightOn set: the shading command feeds that light.
    return lightOn && (renderMode == RenderMode::kGLFlat || renderMode == RenderMode::kGLSmooth);
}

bool FrameInputs::depthTested() const
{
    return cullMode == CullMode::kDepthTest || cullMode == CullMode::kGLBackFaceDepth ||
           renderMode == RenderMode::kTexture;
}
