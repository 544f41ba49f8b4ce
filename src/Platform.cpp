#include "Platform.h"

namespace {
// The program without a window: nothing to redisplay, no idle loop, no menu.
class NoPlatform final : public Platform {
public:
    void redisplay() override {}
    void setIdle(void (*)()) override {}
    void buildMenu() override {}
};

NoPlatform noPlatform;
Platform* installed = &noPlatform;
}  // namespace

Platform& platform() { return *installed; }

void setPlatform(Platform* p) { installed = (p != nullptr) ? p : &noPlatform; }
