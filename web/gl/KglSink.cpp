#include "KglSink.h"

#include <cstring>

namespace kgl {

namespace {
Sink* installed = nullptr;
}

Sink& sink() { return installed != nullptr ? *installed : glesSink(); }

void installSink(Sink* s) { installed = s; }

void Sink::drawIndexed(OutPrimitive primitive, const std::vector<OutVertex>& vertices,
                       const std::vector<std::uint32_t>& indices, const DrawState& state)
{
    std::vector<OutVertex> full;
    full.reserve(indices.size());
    for (const std::uint32_t i : indices)
        full.push_back(vertices[i]);
    if (primitive == OutPrimitive::Triangles) {
        for (std::size_t t = 0; t + 2 < full.size(); t += 3) {
            const OutVertex& provoking = full[t + 2];
            for (std::size_t k = t; k < t + 2; ++k) {
                if (state.flat)
                    std::memcpy(full[k].color, provoking.color, sizeof provoking.color);
                full[k].sameColor = provoking.sameColor;
            }
        }
    }
    draw(primitive, full, state);
}

}  // namespace kgl
