// Recording the input and applying the recording to another input: the second one reads exactly
// what the first read, frame by frame, live events and script calls alike.

#include "InputTestSupport.h"
#include "engine/input/ControlInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace eng;
using namespace eng::test;

namespace {

// Everything the game may read from the input in a frame.
struct Reading {
    // read() fills these fields by position, so a new one has to go into the same place in both
    // lists and into operator== as well.
    bool up, upDown, upUp, space, anyDown;
    glm::vec2 pointer;
    bool pointerDown, pointerHeld, pointerUp;
    std::size_t touches;
    float horizontal, vertical, steerAxis;
    bool padA, padADown, padConnected;
    float padLeftX;
    glm::vec3 accel;
    HeadPose head;
    // Floats are compared exactly, with no tolerance: a replay has to give the same values, not
    // close ones. A NaN in either reading makes the two unequal.
    bool operator==(const Reading& o) const {
        return up == o.up && upDown == o.upDown && upUp == o.upUp && space == o.space &&
               anyDown == o.anyDown && pointer == o.pointer && pointerDown == o.pointerDown &&
               pointerHeld == o.pointerHeld && pointerUp == o.pointerUp && touches == o.touches &&
               horizontal == o.horizontal && vertical == o.vertical && steerAxis == o.steerAxis &&
               padA == o.padA && padADown == o.padADown && padConnected == o.padConnected &&
               padLeftX == o.padLeftX && accel == o.accel && head.yaw == o.head.yaw &&
               head.pitch == o.head.pitch;
    }
};

// Only queries through a const reference, so taking a reading cannot itself alter the input
// through that reference.
Reading read(const ControlInput& in) {
    return {in.key(eng::Key::Up),
            in.keyDown(eng::Key::Up),
            in.keyUp(eng::Key::Up),
            in.key(eng::Key::Space),
            in.anyKeyDown(),
            in.pointerPosition(),
            in.pointerDown(0),
            in.pointerHeld(0),
            in.pointerUp(0),
            in.touches().size(),
            in.axis("Horizontal"),
            in.axis("Vertical"),
            in.axis("Steer"),
            in.gamepadButton(kPadSouth),
            in.gamepadButtonDown(kPadSouth),
            in.gamepadConnected(),
            in.gamepadAxis("LeftX"),
            in.acceleration(),
            in.headPose()};
}

}  // namespace

// Runs the frames on a live input while its recorder collects the changes, then feeds only those
// changes and the same time steps to a fresh input and compares the readings frame by frame.
TEST(ControlInputRecord, AppliedRecordingReadsTheSameEveryFrame) {
    // What reaches the input in each frame, live events and script calls mixed.
    const std::vector<std::function<void(ControlInput&)>> frames = {
        [](ControlInput& in) { in.setWindowSize(800, 600); },
        [](ControlInput& in) {
            in.handleSdlEvent(keyEvent(eng::Key::Up, true));
            in.handleSdlEvent(mouseMotion(100, 120, 100, 120));
        },
        [](ControlInput& in) {
            in.handleSdlEvent(keyEvent(eng::Key::Up, true, true));  // a repeat: no new press
            in.handleSdlEvent(mouseButton(SDL_BUTTON_LEFT, true, 110, 130));
            in.setVirtualAxis("Steer", 0.4f);
        },
        [](ControlInput& in) {
            // The left button from the frame before is still down, so the mouse and a finger
            // overlap here.
            in.handleSdlEvent(finger(SDL_FINGERDOWN, 7, 1, 0.5f, 0.25f));
            in.scriptKey(eng::Key::Space, true);
        },
        [](ControlInput& in) {
            in.handleSdlEvent(finger(SDL_FINGERMOTION, 7, 1, 0.6f, 0.3f));
            in.handleSdlEvent(mouseButton(SDL_BUTTON_LEFT, false, 115, 135));
            in.scriptGamepadConnect(true);
            in.scriptGamepadButton(kPadSouth, true);
            in.scriptGamepadAxis("LeftX", -0.8f);
        },
        [](ControlInput& in) {
            in.handleSdlEvent(finger(SDL_FINGERUP, 7, 1, 0.6f, 0.3f));
            in.handleSdlEvent(keyEvent(eng::Key::Right, true));
            in.scriptHead(30.0f, -10.0f);
        },
        [](ControlInput&) {},
        [](ControlInput& in) {
            // Up has been down since frame 1, so this gives a release after several frames of
            // holding.
            in.handleSdlEvent(keyEvent(eng::Key::Up, false));
            in.scriptGamepadConnect(false);
            in.scriptAccel(0.3f, 0.0f, -0.95f);
        },
        [](ControlInput& in) { in.scriptPointer(400, 300, true); },
        [](ControlInput& in) { in.scriptPointer(400, 300, false); },
    };
    // Indexed together with frames, so a new frame needs its own entry here. The steps differ on
    // purpose of coverage: a value that depends on elapsed time matches only if playback gets the
    // same step.
    const std::vector<double> dts = {0.016, 0.02, 0.016, 0.05, 0.016, 0.1, 0.016, 0.03, 0.016, 0.2};

    ControlInput live;
    // One list of changes per frame, sized up front because the recorder writes by index.
    std::vector<std::vector<InputOp>> recorded(frames.size());
    std::size_t current = 0;
    // The lambda holds current by reference, so moving the loop counter on also moves the recorder
    // to the next frame's list.
    live.setRecorder([&](const InputOp& op) { recorded[current].push_back(op); });
    std::vector<Reading> seen;
    for (current = 0; current < frames.size(); ++current) {
        // A frame opens first, then takes its input, then is read. Playback below keeps this
        // order, since pressed and released states belong to a single frame.
        live.beginFrame(dts[current]);
        frames[current](live);
        seen.push_back(read(live));
    }

    // Gets no SDL events and no script calls, only the recorded changes.
    ControlInput played;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        played.beginFrame(dts[i]);
        for (const auto& op : recorded[i])
            played.apply(op);
        // A mismatch does not stop the loop, and the trace above names the frame it came from.
        EXPECT_TRUE(read(played) == seen[i]);
    }
    EXPECT_FALSE(recorded[1].empty());
    // Space, Right and Up are still held in frame 6, so an empty list shows that changes are
    // recorded and not the held state.
    EXPECT_TRUE(recorded[6].empty()) << "a frame with nothing new records nothing";
}

// Three changes with one bad value apiece go in before the frame opens, and the readings
// afterwards must be those of an untouched input.
TEST(ControlInputRecord, AppliedChangesOutOfRangeAreIgnored) {
    ControlInput in;
    InputOp button{.kind = InputOp::Kind::PointerButton, .button = 9, .down = true};
    in.apply(button);
    InputOp pad{.kind = InputOp::Kind::PadButton, .code = 3, .button = 99, .down = true};
    in.apply(pad);
    InputOp move{.kind = InputOp::Kind::PointerMove};
    // Only x is bad, yet the whole move must be dropped: the position stays at (0, 0).
    move.x = std::numeric_limits<float>::quiet_NaN();
    in.apply(move);
    in.beginFrame(0.016);
    EXPECT_FALSE(in.pointerHeld(0));
    EXPECT_EQ(in.pointerPosition(), glm::vec2(0.0f));
    // The rejected pad button must not mark a pad as connected either.
    EXPECT_FALSE(in.gamepadConnected());
}
