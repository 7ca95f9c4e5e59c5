/*
 * Keeps the screen's size, density and version in one function-local state that the static methods
 * share. A new size raises the version; a new density leaves it alone.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace eng {

namespace {
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = Screen::kDefaultDpi;
    float pixelsPerPoint = 1.0f;
    std::uint64_t version = 1;
};
ScreenState& state() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return state().width;
}
int Screen::height() {
    return state().height;
}
float Screen::dpi() {
    return state().dpi;
}
float Screen::pixelsPerPoint() {
    return state().pixelsPerPoint;
}
std::uint64_t Screen::version() {
    return state().version;
}

void Screen::setSize(int width, int height) {
    auto& s = state();
    width = std::max(1, width);
    height = std::max(1, height);
    // Compared after the clamp, so 0 and 1 count as the same size and leave the version unchanged.
    if (s.width == width && s.height == height) return;
    s.width = width;
    s.height = height;
    ++s.version;
}

void Screen::setDensity(float dpi, float pixelsPerPoint) {
    auto& s = state();
    s.dpi = dpi > 0 ? dpi : kDefaultDpi;
    s.pixelsPerPoint = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
}

void Screen::reset() {
    // Carried over the reset and raised, so a reader holding an old version still sees a change.
    auto v = state().version + 1;
    state() = ScreenState{};
    state().version = v;
}

}  // namespace eng
