#include "KglSink.h"

namespace kgl {

namespace {
Sink* installed = nullptr;
}

Sink& sink() { return installed != nullptr ? *installed : glesSink(); }

void installSink(Sink* s) { installed = s; }

}  // namespace kgl
