#include "FrameInputs.h"

bool FrameInputs::glLighting() const
{
    return lightOn && (renderMode == RenderMode::kGLFlat || renderMode == RenderMode::kGLSmooth);
}

bool FrameInputs::depthTested() const
{
    return cullMode == CullMode::kDepthTest || cullMode == CullMode::kGLBackFaceDepth ||
           renderMode == RenderMode::kTexture;
}
