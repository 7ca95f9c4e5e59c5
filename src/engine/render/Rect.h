#pragma once
// A 2D rectangle: x, y of its lowest corner, then width and height. Used for viewports
// (0..1 of the window) and for UI rectangles in pixels.

#include <glm/vec2.hpp>

namespace eng {

struct Rect {
    float x = 0.0f;       // left edge
    float y = 0.0f;       // bottom edge (top edge where the user says so)
    float width = 0.0f;   // extent along x
    float height = 0.0f;  // extent along y

    // The lowest corner.
    glm::vec2 min() const { return {x, y}; }
    // The highest corner.
    glm::vec2 max() const { return {x + width, y + height}; }
    // The middle.
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The width and height.
    glm::vec2 size() const { return {width, height}; }
    // True when the point is inside (edges included).
    bool contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    // The rectangle spanning two corners.
    static Rect fromMinMax(glm::vec2 lo, glm::vec2 hi) {
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace eng
