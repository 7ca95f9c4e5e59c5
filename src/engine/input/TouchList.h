#pragma once
// The touches of this frame, kept the way a phone reports them: each touch has a small id that
// is reused once it is free, and a phase that says what happened to it since the last frame.

#include <glm/vec2.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

// What happened to a touch since the last frame.
enum class TouchPhase { Began, Moved, Stationary, Ended };

// One touch of this frame.
struct Touch {
    int id = 0;                     // smallest id free when the touch began (mouse: 0)
    glm::vec2 position{0.0f};       // pixels, origin top-left
    glm::vec2 deltaPosition{0.0f};  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
    // True when this touch is also the primary pointer (the mouse's own touch, or the finger
    // that drives the pointer on a touch screen), so a reader of both counts it once.
    bool pointer = false;
};

// The touch list with phone-like ids and phases.
class TouchList {
  public:
    // Where a touch comes from: the mouse, or a (touch device, finger) pair of SDL.
    using Source = std::pair<std::int64_t, std::int64_t>;

    // Drops the touches that ended, turns the others stationary, and ends the taps that began
    // and ended last frame (they were shown as began for that frame).
    void beginFrame();
    // A touch starts; a touch of the same source still down is ended first. `pointer` marks it
    // as the primary pointer's touch too.
    void press(Source source, glm::vec2 position, bool pointer = false);
    // A touch moves; ignored when the source has no touch down.
    void move(Source source, glm::vec2 position);
    // A touch lifts; ignored when the source has no touch down.
    void release(Source source, glm::vec2 position);
    // The touches of this frame, in the order they began.
    const std::vector<Touch>& touches() const { return touches_; }

  private:
    struct Entry {
        Source source;
        bool down = true;         // still pressed (false once released)
        bool endPending = false;  // released in the frame it began: shown as ended next frame
    };

    int findDown(Source source) const;
    int freeId() const;

    std::vector<Touch> touches_;
    std::vector<Entry> entries_;  // parallel to touches_
};

}  // namespace eng
