#include "content/ride/WorldVisibility.h"

namespace content {

void WorldVisibility::awake() {
    if (!system_) system_ = std::make_unique<eng::VisibilitySystem>(host());
}

void WorldVisibility::onDestroy() {
    system_.reset();
}

}  // namespace content
