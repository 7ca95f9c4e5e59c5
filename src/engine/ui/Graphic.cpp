#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"

#include "engine/ui/UiRect.h"

namespace eng {

namespace {
std::uint64_t lives = 0;
}  // namespace

Graphic::Graphic() {
    ++lives;
}

Graphic::~Graphic() {
    ++lives;
}

std::uint64_t Graphic::lifeCount() {
    return lives;
}

UiRect* Graphic::rect() const {
    return getComponent<UiRect>();
}

}  // namespace eng
