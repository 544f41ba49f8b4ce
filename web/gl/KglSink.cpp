#include "KglSink.h"

#include "GL/kgl.h"

namespace kgl {

namespace {
Sink* installed = nullptr;
}

Sink& sink() { return installed != nullptr ? *installed : glesSink(); }

void installSink(Sink* s) { installed = s; }

bool restoreContextObjects() { return sink().restoreObjects(); }

}  // namespace kgl
