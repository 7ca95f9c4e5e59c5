#pragma once
// What is known of the screen: the drawable size in pixels and its density. The window sets it;
// headless runs keep the default 1280×720 or what the `window` command asks, so layout and
// camera aspect work the same with no window.

#include <cstdint>

namespace eng {

class Screen {
  public:
    static constexpr int kDefaultWidth = 1280;   // headless width
    static constexpr int kDefaultHeight = 720;   // headless height
    static constexpr float kDefaultDpi = 96.0f;  // a desktop monitor

    // Drawable width in pixels.
    static int width();
    // Drawable height in pixels.
    static int height();
    // Dots per inch of the display.
    static float dpi();
    // Drawable pixels per window coordinate (2 on a high-density display), for pointer input.
    static float pixelsPerPoint();
    // Sets the drawable size (sizes below 1 count as 1).
    static void setSize(int width, int height);
    // Sets the density values the window learns from the system.
    static void setDensity(float dpi, float pixelsPerPoint);
    // Incremented on every size change, so layouts know to refresh.
    static std::uint64_t version();
    // Back to the headless defaults (tests).
    static void reset();
};

}  // namespace eng
