#include "content/ride/WorldVisibility.h"

namespace content {

void WorldVisibility::awake() {
    // The app runs the check for every scene; a ride built on a bare host (tests) gets its own.
    if (!system_ && !eng::VisibilitySystem::of(host())) {
        system_ = std::make_unique<eng::VisibilitySystem>(host());
    }
}

void WorldVisibility::onDestroy() {
    system_.reset();
}

}  // namespace content
