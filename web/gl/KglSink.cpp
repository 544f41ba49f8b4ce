/*
 * Routes output to the installed receiver or the OpenGL ES one, looked up on each call, and
 * expands indexed primitives for receivers that only implement draw.
 */
#include "KglSink.h"

#include "GL/kgl.h"
#include <cstring>

namespace kgl {

namespace {
Sink* installed = nullptr;
}

Sink& sink() { return installed != nullptr ? *installed : glesSink(); }

void installSink(Sink* s) { installed = s; }

bool restoreContextObjects() { return sink().restoreObjects(); }

void Sink::drawIndexed(OutPrimitive primitive, const std::vector<OutVertex>& vertices,
                       const std::vector<std::uint32_t>& indices, const DrawState& state)
{
    std::vector<OutVertex> full;
    full.reserve(indices.size());
    // Copies let a shared vertex take a different colour in each primitive.
    for (const std::uint32_t i : indices)
        full.push_back(vertices[i]);
    const std::size_t corners = primitive == OutPrimitive::Triangles ? 3 : 2;
    // Leftover indices short of a whole primitive get no provoking corner but still go to draw.
    for (std::size_t p = 0; p + corners <= full.size(); p += corners) {
        const OutVertex& provoking = full[p + corners - 1];
        for (std::size_t k = p; k + 1 < p + corners; ++k) {
            if (state.flat)
                std::memcpy(full[k].color, provoking.color, sizeof provoking.color);
            full[k].sameColor = provoking.sameColor;
        }
    }
    draw(primitive, full, state);
}

}  // namespace kgl
